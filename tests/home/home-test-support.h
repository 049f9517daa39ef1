#pragma once

// Controls, day records and runtime states that the home tests build alike, in Berlin's calendar.

#include "home-dashboard-test-support.h"

#include "home/menu-bar-daily-home-runtime-state.h"

namespace quorvane::testing_support {

inline MenuBarDailyHomeRuntimeState runtimeState(QList<Control> controls, QList<DayRecord> dayRecords = {},
    QList<QuorvaneDailyScoreRecord> scores = {}, QList<QuorvaneJourneyEvent> events = {})
{
    return MenuBarDailyHomeRuntimeState(std::move(controls), std::move(dayRecords), FocusStreakHistory::empty(),
        std::move(scores), std::move(events), {});
}

} // namespace quorvane::testing_support
