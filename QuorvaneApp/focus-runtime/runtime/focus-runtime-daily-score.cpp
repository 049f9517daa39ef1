/*
 * Settles pending daily scores and returns the XP projection built from the score records. The
 * runtime's score fields are gathered into one value, resolved against the controls and day
 * records, and written back through the runtime's setters. The projection is built on every call,
 * even when resolving is skipped.
 */
#include "focus-runtime/runtime/focus-runtime-usage.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "focus-runtime/runtime/focus-runtime-logging.h"
#include "focus-runtime/scores/daily-score-progress.h"

#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

namespace quorvane {

QuorvaneXPProjection FocusRuntimeUsage::resolvePendingDailyScores(Date now, const Calendar &calendar)
{
    assertMainThread();
    // Scores written while the data awaits recovery, or while nobody's data is live, would land in the wrong
    // account or be lost with the recovery.
    if (m_runtime.m_persistenceState.isReady() && m_runtime.m_activeActivityUserID) {
        const DailyScoreProgress before {.records = m_runtime.m_dailyScoreRecords,
            .journeyEvents = m_runtime.m_journeyEvents,
            .allowedSessionEvidence = m_runtime.m_allowedSessionEvidence,
            .observationStartedDayKey = m_runtime.m_dailyScoreObservationStartedDayKey,
            .ineligibleDayKeys = m_runtime.m_dailyScoreIneligibleDayKeys};
        const DailyScoreProgress after
            = before.resolvingPendingDays(m_runtime.m_controls, m_runtime.m_activity.dayRecords, now, calendar);
        // The difference in size is the number of days logged: 12 records before and 14 after
        // gives 2. The write-back below runs whatever this count is, so changes to the other four
        // fields are kept too.
        if (after.records.size() != before.records.size())
            logInfo(lcFocusRuntime(), "daily_scores_resolved",
                {{"days", QString::number(after.records.size() - before.records.size())}});
        m_runtime.setDailyScoreRecords(after.records);
        m_runtime.setJourneyEvents(after.journeyEvents);
        m_runtime.setAllowedSessionEvidence(after.allowedSessionEvidence);
        m_runtime.setDailyScoreObservationStartedDayKey(after.observationStartedDayKey);
        m_runtime.setDailyScoreIneligibleDayKeys(after.ineligibleDayKeys);
    }
    // Reads the records from the runtime because `after` exists only inside the block; when that
    // was skipped, the records already held are projected unchanged.
    return QuorvaneXPProjectionBuilder::build(m_runtime.m_dailyScoreRecords, QuorvanePlatform::Macos,
        QuorvaneScoreCalendar::weekKey(now, calendar), now, calendar);
}

} // namespace quorvane
