#include "focus-runtime/runtime/focus-runtime.h"

#include "focus-runtime/runtime/focus-runtime-logging.h"
#include "focus-runtime/scores/daily-score-progress.h"

#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

namespace quorvane {

QuorvaneXPProjection FocusRuntime::resolvePendingDailyScores(Date now, const Calendar &calendar)
{
    assertMainThread();
    // Scores written while the data awaits recovery, or while nobody's data is live, would land in the wrong
    // account or be lost with the recovery.
    if (m_persistenceState.isReady() && m_activeActivityUserID) {
        const DailyScoreProgress before {.records = m_dailyScoreRecords,
            .journeyEvents = m_journeyEvents,
            .allowedSessionEvidence = m_allowedSessionEvidence,
            .observationStartedDayKey = m_dailyScoreObservationStartedDayKey,
            .ineligibleDayKeys = m_dailyScoreIneligibleDayKeys};
        const DailyScoreProgress after = before.resolvingPendingDays(m_controls, m_activity.dayRecords, now, calendar);
        if (after.records.size() != before.records.size())
            logInfo(lcFocusRuntime(), "daily_scores_resolved",
                {{"days", QString::number(after.records.size() - before.records.size())}});
        setDailyScoreRecords(after.records);
        setJourneyEvents(after.journeyEvents);
        setAllowedSessionEvidence(after.allowedSessionEvidence);
        setDailyScoreObservationStartedDayKey(after.observationStartedDayKey);
        setDailyScoreIneligibleDayKeys(after.ineligibleDayKeys);
    }
    return QuorvaneXPProjectionBuilder::build(
        m_dailyScoreRecords, QuorvanePlatform::Macos, QuorvaneScoreCalendar::weekKey(now, calendar), now, calendar);
}

} // namespace quorvane
