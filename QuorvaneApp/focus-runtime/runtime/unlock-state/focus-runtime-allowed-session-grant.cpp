/*
 * Turns a ready pending request into the active session, as one change to the saved and the live
 * state. The grant first checks the request against the current pending list, controls and plan,
 * then builds the whole result in a snapshot: session, day counts, evidence, journey events and
 * remaining requests. The snapshot is saved before its parts are copied into the live state, so an
 * exception from a check or the save leaves sessions, requests and day activity in memory
 * unchanged.
 */
#include "focus-runtime-unlock-requests.h"

#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/host/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"
#include "focus-runtime/runtime/unlock-state/focus-allowed-session-grant-error.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

namespace quorvane {

namespace {

[[noreturn]] void throwStale()
{
    throw FocusAllowedSessionGrantError(FocusAllowedSessionGrantError::Case::StaleRequest);
}

// An event counts as present only if journey, control and stage all match, so each control of a
// request gets its own pair of events.
bool hasJourneyEvent(const QList<QuorvaneJourneyEvent> &events, const QUuid &journeyID, const QUuid &controlID,
    QuorvaneJourneyStage stage)
{
    return std::any_of(events.cbegin(), events.cend(), [&](const QuorvaneJourneyEvent &event) {
        return event.journeyID == journeyID && event.controlID == controlID && event.stage == stage;
    });
}

} // namespace

bool FocusRuntimeUnlockRequests::isGrantedRequestOrTimedWaitTwin(
    const FocusAllowedSessionRequest &candidate, const FocusAllowedSessionRequest &granted)
{
    // The granted side must have a timed wait before the two are compared. Otherwise two unrelated
    // requests without one would compare equal, and granting the first would drop the second.
    return candidate.id == granted.id || (granted.timedWaitID && candidate.timedWaitID == granted.timedWaitID);
}

// Returns true when a new session was saved and set, and false when this request's session is
// already running, in which case nothing changes. Refusals throw FocusAllowedSessionGrantError,
// and an exception from the save passes through to the caller.
bool FocusRuntimeUnlockRequests::grantAllowedSession(
    const FocusAllowedSessionRequest &request, const QList<QString> &allowedDomains, Date now)
{
    assertMainThread();
    m_host.ensureReadyForChange();
    if (std::none_of(m_unlockState.pendingUnlockRequests().cbegin(), m_unlockState.pendingUnlockRequests().cend(),
            [&](const FocusAllowedSessionRequest &pending) { return pending.id == request.id; }))
        throwStale();
    if (!request.isReady(now) || request.isNoWayOut() || request.sourceControlIDs.isEmpty() || allowedDomains.isEmpty())
        throwStale();
    // One missing or inactive control refuses the whole request, even if the others still apply.
    for (const QUuid &controlID : request.sourceControlIDs) {
        const auto control = std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
            [&](const Control &candidate) { return candidate.id == controlID; });
        if (control == m_controlList.controls().cend() || !control->isActive(now, m_host.calendar()))
            throwStale();
    }
    // A repeated grant must not restart the clock. Before the end time it is a harmless repeat;
    // from the end time on, the session may still be set because expiry has not cleared it yet,
    // and the request is spent.
    if (m_unlockState.activeSession() && m_unlockState.activeSession()->id == request.id) {
        if (now < m_unlockState.activeSession()->endsAt)
            return false;
        throw FocusAllowedSessionGrantError(FocusAllowedSessionGrantError::Case::AlreadyEnded);
    }
    // The controls may have changed since the request was made, so the plan for its return address
    // is evaluated afresh and must still fit the request.
    const std::optional<RuntimePlan> plan = RuntimePlan::evaluate(m_controlList.controls(), m_dayActivity.dayRecords(),
        m_unlockState.activeSession(), request.returnURL, now, m_host.calendar());
    if (!plan || !canReusePendingUnlockRequest(request, *plan))
        throwStale();

    FocusRuntimeSnapshot snapshot = m_host.makeSnapshot();
    FocusRuntimeDayActivityData &activity = snapshot.dayActivity;
    // Evidence stays after a session is cleared, so this catches a request whose session is no
    // longer the active one. It also means that the records appended below cannot repeat an
    // existing id.
    if (std::any_of(activity.allowedSessionEvidence.cbegin(), activity.allowedSessionEvidence.cend(),
            [&](const QuorvaneAllowedSessionEvidence &evidence) { return evidence.id == request.id; }))
        throw FocusAllowedSessionGrantError(FocusAllowedSessionGrantError::Case::AlreadyEnded);

    // The session this grant replaces stops here; its evidence must not claim the rest of its granted time.
    if (m_unlockState.activeSession()) {
        for (QuorvaneAllowedSessionEvidence &evidence : activity.allowedSessionEvidence) {
            if (evidence.id == m_unlockState.activeSession()->id)
                evidence = evidence.endingEarly(now);
        }
    }

    // The cast makes this floating-point arithmetic: 15 minutes give 900.0 seconds, so a session
    // started at 10:00 ends at 10:15.
    const TimeInterval grantedDuration = static_cast<TimeInterval>(request.sessionMinutes) * 60.0;
    snapshot.activeSession = FocusAllowedSession {.id = request.id,
        .startedAt = now,
        .endsAt = now.addingSeconds(grantedDuration),
        .controlIDs = request.sourceControlIDs,
        .allowedDomains = allowedDomains,
        .sourceDomain = request.matchedDomain};

    // An over-limit grant raises two counts, over-limit unlocks and granted sessions; any other
    // kind raises only the second.
    const bool isOverLimit = request.kind == QuorvaneInterruptionFlowKind::OverLimit;
    if (isOverLimit)
        activity.dayRecords = DayRecord::incrementOverLimitUnlocks(
            request.sourceControlIDs, activity.dayRecords, now, m_host.calendar());
    activity.dayRecords
        = DayRecord::incrementGrantedSessions(request.sourceControlIDs, activity.dayRecords, now, m_host.calendar());

    const QuorvaneJourneyPath path = isOverLimit ? QuorvaneJourneyPath::Breaker : QuorvaneJourneyPath::Friction;
    // Source ids may repeat. A, B, A becomes A, B, which gives two evidence records and at most
    // four new journey events.
    QList<QUuid> distinctControlIDs;
    for (const QUuid &controlID : request.sourceControlIDs) {
        if (!distinctControlIDs.contains(controlID))
            distinctControlIDs.append(controlID);
    }
    for (const QUuid &controlID : std::as_const(distinctControlIDs)) {
        activity.allowedSessionEvidence.append(QuorvaneAllowedSessionEvidence {.id = request.id,
            .controlID = controlID,
            .startedAt = now,
            .grantedDuration = grantedDuration,
            .endedEarlyAt = std::nullopt});
        for (const QuorvaneJourneyStage stage :
            {QuorvaneJourneyStage::RequirementCompleted, QuorvaneJourneyStage::AllowedSessionStarted}) {
            // A stage already recorded for this journey and control is kept as it is, not added
            // again.
            if (hasJourneyEvent(activity.journeyEvents, request.id, controlID, stage))
                continue;
            activity.journeyEvents.append(QuorvaneJourneyEvent {.id = QUuid::createUuid(),
                .journeyID = request.id,
                .controlID = controlID,
                .path = path,
                .stage = stage,
                .occurredAt = now});
        }
    }
    // Other requests of the same timed wait go too, so one wait cannot yield a second session.
    snapshot.pendingUnlockRequests.removeIf(
        [&](const FocusAllowedSessionRequest &pending) { return isGrantedRequestOrTimedWaitTwin(pending, request); });

    m_host.cancelScheduledSnapshotPersistence();
    // May throw; the setters below must stay after it so that memory never shows a session that
    // was not saved.
    const FocusRuntimeSaveReport report = m_host.writableStore().save(snapshot);
    {
        const FocusRuntimeAccountActivityScope scope(m_host);
        m_dayActivity.setDayRecords(activity.dayRecords);
        m_dayActivity.setJourneyEvents(activity.journeyEvents);
        m_dayActivity.setAllowedSessionEvidence(activity.allowedSessionEvidence);
        m_unlockState.setActiveSession(snapshot.activeSession);
        m_unlockState.setPendingUnlockRequests(snapshot.pendingUnlockRequests);
    }
    m_host.reportSaveShortfall(report);
    logInfo(lcFocusRuntime(), "allowed_session_granted",
        {{"request", uuidString(request.id)}, {"minutes", request.sessionMinutes}});
    return true;
}

} // namespace quorvane
