#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/streak/focus-streak-history.h"

#include "ledger/runtime/quorvane-runtime-summary.h"

#include <QList>

namespace quorvane {

/// The home page's summary of the runtime for one moment: the streak figures and today's usage. Built on demand
/// from the runtime's controls, day records and streak history; nothing is kept between builds.
struct HomeDashboardSnapshot {
    QuorvaneRuntimeSummary runtimeSummary {};
    /// Days; equal to the summary's current streak.
    qint64 currentStreak = 0;

    /// The streak days up to the last finalized day folded over the history's baseline; the controls in force at
    /// `date`; today's tracked seconds and today's granted sessions and over-limit unlocks.
    [[nodiscard]] static HomeDashboardSnapshot make(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
        const FocusStreakHistory &streakHistory, Date date, const Calendar &calendar);

    friend bool operator==(const HomeDashboardSnapshot &, const HomeDashboardSnapshot &) = default;
};

} // namespace quorvane
