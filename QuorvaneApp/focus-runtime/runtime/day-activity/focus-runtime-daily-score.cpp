/*
 * Settles the pending daily scores and builds the XP projection from the resulting records. The
 * live day activity is copied into a progress value, resolved against the current controls and day
 * records, and written back through the setters of FocusRuntimeDayActivity. The projection is
 * built on every call, also when the resolving is skipped.
 */
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"

#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"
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
    if (m_host.isPersistenceReady() && m_host.activeActivityUserID()) {
        const DailyScoreProgress before {.records = m_dayActivity.dailyScoreRecords(),
            .journeyEvents = m_dayActivity.journeyEvents(),
            .allowedSessionEvidence = m_dayActivity.allowedSessionEvidence(),
            .observationStartedDayKey = m_dayActivity.dailyScoreObservationStartedDayKey(),
            .ineligibleDayKeys = m_dayActivity.dailyScoreIneligibleDayKeys()};
        // Works on the copy, so nothing live changes until the setters below run.
        const DailyScoreProgress after
            = before.resolvingPendingDays(m_controlList.controls(), m_dayActivity.dayRecords(), now, calendar);
        // Going from 12 records to 14 logs days as 2; an equal count logs nothing.
        if (after.records.size() != before.records.size())
            logInfo(lcFocusRuntime(), "daily_scores_resolved",
                {{"days", QString::number(after.records.size() - before.records.size())}});
        // Each setter returns early on an equal value, so a call that resolves nothing emits no
        // signals.
        m_dayActivity.setDailyScoreRecords(after.records);
        m_dayActivity.setJourneyEvents(after.journeyEvents);
        m_dayActivity.setAllowedSessionEvidence(after.allowedSessionEvidence);
        m_dayActivity.setDailyScoreObservationStartedDayKey(after.observationStartedDayKey);
        m_dayActivity.setDailyScoreIneligibleDayKeys(after.ineligibleDayKeys);
    }
    // Reads the records back from the day activity, which holds the right ones whether or not the
    // block above ran.
    return QuorvaneXPProjectionBuilder::build(m_dayActivity.dailyScoreRecords(), QuorvanePlatform::Macos,
        QuorvaneScoreCalendar::weekKey(now, calendar), now, calendar);
}

} // namespace quorvane
