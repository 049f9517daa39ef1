/*
 * Ends the active session, either on the user's stop or once its end time has passed, and drops
 * pending requests that sat ready for too long. The user's stop saves a changed snapshot first and
 * touches the state in memory only after that, so a failed save leaves the session running. Expiry
 * works on the state in memory directly. All three entry points must run on the main thread.
 */
#include "focus-runtime-unlock-requests.h"

#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"
#include "focus-runtime/runtime/host/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-clock.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView stopFailedText = u"The Allowed session could not be stopped. Please try again.";

/// The evidence of `session` stopped at `moment`; every other record as it was.
QList<QuorvaneAllowedSessionEvidence> markingEndedEarly(
    QList<QuorvaneAllowedSessionEvidence> evidence, const FocusAllowedSession &session, Date moment)
{
    // A session has one evidence record per control, all sharing its id, so the loop goes on after
    // the first match.
    for (QuorvaneAllowedSessionEvidence &record : evidence) {
        if (record.id == session.id)
            record = record.endingEarly(moment);
    }
    return evidence;
}

} // namespace

void FocusRuntimeUnlockRequests::stopAllowedSession()
{
    assertMainThread();
    if (!m_host.isPersistenceReady() || !m_unlockState.activeSession())
        return;
    const FocusAllowedSession session = *m_unlockState.activeSession();
    const Date moment = now();
    FocusRuntimeSnapshot snapshot = m_host.makeSnapshot();
    // Only the snapshot changes here; the live session stays set until the save has returned.
    snapshot.activeSession.reset();
    snapshot.dayActivity.allowedSessionEvidence
        = markingEndedEarly(snapshot.dayActivity.allowedSessionEvidence, session, moment);

    FocusRuntimeSaveReport report;
    try {
        report = m_host.writableStore().save(snapshot);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "allowed_session_not_stopped", {{"code", errorCode(error)}});
        m_host.setLastErrorMessage(stopFailedText.toString());
        return;
    }
    // Reached only after a successful save, so a failed one leaves any scheduled write in place.
    m_host.cancelScheduledSnapshotPersistence();
    {
        const FocusRuntimeAccountActivityScope scope(m_host);
        m_dayActivity.setAllowedSessionEvidence(snapshot.dayActivity.allowedSessionEvidence);
        m_unlockState.setActiveSession(std::nullopt);
    }
    m_host.reportSaveShortfall(report);
    m_host.telemetry().capture(QuorvaneTelemetryEventName::AllowedSessionEnded,
        QuorvaneTelemetrySurface::AllowedSession,
        {{QuorvaneTelemetryPropertyKey::EndReason, QuorvaneTelemetryPropertyValue::token(u"user_ended"_s)}});
    logInfo(lcFocusRuntime(), "allowed_session_ended", {{"reason", "user_ended"}});
}

void FocusRuntimeUnlockRequests::expireActiveSessionIfNeeded()
{
    assertMainThread();
    const Date moment = now();
    // The end time itself counts as expired: a session ending at 10:15:00 is over at exactly
    // 10:15:00.
    if (!m_unlockState.activeSession() || moment < m_unlockState.activeSession()->endsAt)
        return;
    // Usage up to this moment is accounted while the session is still set. The evidence needs no
    // early end, because the granted time ran out in full.
    m_usage.accountUsage(m_unlockState.lastActiveSessionUsageURL(), moment);
    m_unlockState.setActiveSession(std::nullopt);
    m_host.telemetry().capture(QuorvaneTelemetryEventName::AllowedSessionEnded,
        QuorvaneTelemetrySurface::AllowedSession,
        {{QuorvaneTelemetryPropertyKey::EndReason, QuorvaneTelemetryPropertyValue::token(u"expired"_s)}});
    logInfo(lcFocusRuntime(), "allowed_session_ended", {{"reason", "expired"}});
}

void FocusRuntimeUnlockRequests::expireStalePendingRequests()
{
    assertMainThread();
    const Date moment = now();
    // Iterates over its own copy of the list, since removePendingUnlockRequest changes the pending
    // requests during the loop.
    const QList<FocusAllowedSessionRequest> requests = m_unlockState.pendingUnlockRequests();
    for (const FocusAllowedSessionRequest &request : requests) {
        // The difference is negative once the ready moment has passed. With an age of 600, a
        // request ready 599 seconds ago gives -599 and stays, while one at 600 gives -600 and is
        // dropped. A request that is not ready yet gives a positive value and stays.
        if (request.readyAt.secondsSince(moment) > -staleUnlockRequestAge)
            continue;
        m_host.recordJourneyEvent(QuorvaneJourneyStage::Expired, request, moment);
        removePendingUnlockRequest(request.id);
    }
}

} // namespace quorvane
