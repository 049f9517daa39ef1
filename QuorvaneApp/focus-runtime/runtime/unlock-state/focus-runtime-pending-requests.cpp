/*
 * Looks after the pending unlock requests: finds or creates the one for a blocked tab, begins its
 * timed wait, builds its page address and removes it. The list belongs to the unlock state, so a
 * change copies it, edits the copy and sets it back, on the main thread. Requests for one domain
 * in one browser can share a wait; they stay separate entries but carry the same timedWaitID and
 * readyAt. Creating, beginning and cancelling therefore have to treat those two fields as a pair.
 */
#include "focus-runtime-unlock-requests.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"
#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView notPreparedText = u"The pending unlock request could not be prepared.";
constexpr QStringView staleTimedWaitText = u"This timed wait is no longer current.";

/// Only an over-limit long wait with a real wait has a wait the user begins on the page.
bool isLongWaitRequest(const FocusAllowedSessionRequest &request)
{
    return request.kind == QuorvaneInterruptionFlowKind::OverLimit
        && request.unlockMethod == QuorvaneOverrideMethod::LongWait && request.waitDurationSeconds >= 1;
}

/// Both addresses name the browser's own tab in the same instance; positions move as tabs are opened and closed,
/// so they play no part.
bool isSameTab(const std::optional<BrowserTabAddress> &stored, const std::optional<BrowserTabAddress> &given)
{
    return stored && given && stored->processIdentifier && stored->tabID && given->processIdentifier && given->tabID
        && *stored->processIdentifier == *given->processIdentifier && *stored->tabID == *given->tabID;
}

} // namespace

FocusRuntimeUnlockRequests::FocusRuntimeUnlockRequests(FocusRuntimeHost &host, FocusRuntimeControlList &controlList,
    FocusRuntimeUnlockState &unlockState, FocusRuntimeDayActivity &dayActivity, FocusRuntimeUsage &usage,
    FocusRuntimeBrowserHandoff &browserHandoff, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_controlList(controlList)
    , m_unlockState(unlockState)
    , m_dayActivity(dayActivity)
    , m_usage(usage)
    , m_browserHandoff(browserHandoff)
{
}

FocusRuntimeUnlockRequests::~FocusRuntimeUnlockRequests() = default;

Date FocusRuntimeUnlockRequests::now() const
{
    return m_host.now();
}

std::optional<RuntimePlan> FocusRuntimeUnlockRequests::runtimePlan(const QUrl &url, Date date) const
{
    // Evaluated anew on each call from the controls, that day's records and the active session, so
    // two calls for the same address can give different plans.
    return RuntimePlan::evaluate(m_controlList.controls(),
        m_dayActivity.dayRecordsOfDay(QuorvaneDayKey::string(date, m_host.calendar())), m_unlockState.activeSession(),
        url, date, m_host.calendar());
}

std::optional<PendingUnlockResolution> FocusRuntimeUnlockRequests::resolvePendingUnlockRequest(
    const BrowserBlockMatch &match, const RuntimePlan &plan, const QString &browserBundleIdentifier,
    const std::optional<BrowserTabAddress> &tabAddress)
{
    assertMainThread();
    // Without a tab address no request can be tied to the tab, so a new one is made each time.
    if (tabAddress) {
        // The same tab must also show the same address in the same browser, and the request must
        // still fit the plan. The request is then returned as it is, with no new event, signal or
        // telemetry.
        for (const FocusAllowedSessionRequest &pending : std::as_const(m_unlockState.pendingUnlockRequests())) {
            if (pending.browserBundleIdentifier == browserBundleIdentifier
                && isSameTab(pending.browserTabAddress, tabAddress) && pending.returnURL == match.originalURL
                && canReusePendingUnlockRequest(pending, plan))
                return PendingUnlockResolution {.request = pending, .createdRequest = false};
        }
    }

    std::optional<FocusAllowedSessionRequest> request = makePendingUnlockRequest(
        match, plan, browserBundleIdentifier, QUuid::createUuid(), now(), m_host.calendar(), tabAddress);
    if (!request) {
        m_host.setLastErrorMessage(notPreparedText.toString());
        logWarning(lcBrowserMonitoring(), "pending_unlock_not_prepared", {{"control", uuidString(match.controlID)}});
        return std::nullopt;
    }
    // Lets a second tab join a running countdown instead of starting over. If a 600-second wait
    // began 200 seconds ago, the new request is ready in 400 seconds, not 600.
    if (const auto shared = findSharedTimedWaitRequest(*request, plan)) {
        request->timedWaitID = shared->timedWaitID;
        request->readyAt = shared->readyAt;
    }

    QList<FocusAllowedSessionRequest> requests = m_unlockState.pendingUnlockRequests();
    requests.append(*request);
    // Stored before the signal is emitted, so a slot that reads the list at once finds the new
    // request in it.
    m_unlockState.setPendingUnlockRequests(std::move(requests));
    m_host.recordJourneyEvent(QuorvaneJourneyStage::Requested, *request, now());
    logInfo(lcBrowserMonitoring(), "pending_unlock_requested",
        {{"request", uuidString(request->id)}, {"kind", rawValue(request->kind)},
            {"browser", browserBundleIdentifier}});
    Q_EMIT pendingUnlockRequested();
    recordUnlockRequestedTelemetry(*request);
    m_controlList.selectActiveControl(request->controlID);
    return PendingUnlockResolution {.request = *request, .createdRequest = true};
}

bool FocusRuntimeUnlockRequests::canShareTimedWait(const FocusAllowedSessionRequest &candidate,
    const FocusAllowedSessionRequest &newRequest, const RuntimePlan &plan) const
{
    // The candidate's wait must have begun, since only then is there a countdown to share. The tab
    // and the full address play no part: two pages of one domain can share.
    return candidate.timedWaitID && candidate.id != newRequest.id && candidate.matchedDomain == newRequest.matchedDomain
        && candidate.browserBundleIdentifier == newRequest.browserBundleIdentifier
        && canReusePendingUnlockRequest(candidate, plan);
}

std::optional<FocusAllowedSessionRequest> FocusRuntimeUnlockRequests::findSharedTimedWaitRequest(
    const FocusAllowedSessionRequest &newRequest, const RuntimePlan &plan) const
{
    // Other requests have no wait that the user begins, so there is nothing for them to join.
    if (!isLongWaitRequest(newRequest))
        return std::nullopt;
    for (const FocusAllowedSessionRequest &candidate : m_unlockState.pendingUnlockRequests()) {
        if (canShareTimedWait(candidate, newRequest, plan))
            return candidate;
    }
    return std::nullopt;
}

QuorvaneInterruptionActionResponse FocusRuntimeUnlockRequests::beginTimedWait(
    const FocusAllowedSessionRequest &request, Date now)
{
    assertMainThread();
    const auto refused = QuorvaneInterruptionActionResponse::failed(
        staleTimedWaitText.toString(), QuorvaneInterruptionFailureReason::RequestReplaced);
    if (!isLongWaitRequest(request))
        return refused;
    // The page may have been open for a while, so the plan is checked again. A session started
    // since then, or a changed delay, makes the request stale and the wait is refused.
    const std::optional<RuntimePlan> plan = runtimePlan(request.returnURL, now);
    if (!plan || !canReusePendingUnlockRequest(request, *plan))
        return refused;
    QList<FocusAllowedSessionRequest> requests = m_unlockState.pendingUnlockRequests();
    const auto entry = std::find_if(requests.begin(), requests.end(),
        [&](const FocusAllowedSessionRequest &pending) { return pending.id == request.id; });
    // The request passed in is a copy, and its entry may have left the list since it was taken.
    if (entry == requests.end())
        return refused;

    // Beginning twice changes nothing: an entry that already has a wait keeps its readyAt, so
    // pressing again neither restarts nor shortens the countdown.
    if (!entry->timedWaitID) {
        if (const auto shared = findSharedTimedWaitRequest(request, *plan)) {
            entry->timedWaitID = shared->timedWaitID;
            entry->readyAt = shared->readyAt;
        } else {
            // The first request lends its own id to the wait; tabs that join later copy that id
            // and so form one group.
            entry->timedWaitID = request.id;
            entry->readyAt = now.addingSeconds(static_cast<TimeInterval>(request.waitDurationSeconds));
        }
        logInfo(lcBrowserMonitoring(), "timed_wait_began",
            {{"request", uuidString(request.id)}, {"wait", uuidString(*entry->timedWaitID)}});
    }
    QuorvaneInterruptionActionResponse response = QuorvaneInterruptionActionResponse::succeeded();
    response.timedWait = QuorvaneInterruptionTimedWait::endingAt(entry->readyAt);
    // The response is filled in before this line because the move gives the list away, after which
    // entry must no longer be used.
    m_unlockState.setPendingUnlockRequests(std::move(requests));
    return response;
}

std::optional<QUrl> FocusRuntimeUnlockRequests::interruptionPageURL(const FocusAllowedSessionRequest &request)
{
    assertMainThread();
    if (!m_host.blockedPageServer())
        return std::nullopt;
    const Date moment = now();
    BlockedPagePresentation presentation;
    // A streak of 0 is left unset, so the page gets a number only from one day upwards.
    if (const qint64 streak = m_usage.currentStreak(moment, m_host.calendar()); streak >= 1)
        presentation.currentStreakDays = streak;
    // If no plan applies any longer, the reason stays unset and the page address is still built.
    if (const std::optional<RuntimePlan> plan = runtimePlan(request.returnURL, moment))
        presentation.overrideReason = plan->isBlockedUnlessUnlocked ? QuorvaneInterruptionOverrideReason::FullBlock
                                                                    : QuorvaneInterruptionOverrideReason::DailyLimit;
    presentation.sharesAnalytics = m_host.isAnalyticsSharingEnabled();
    presentation.telemetryUserID = m_host.activeActivityUserID();
    return BlockedPageURLs::pageURL(
        m_host.blockedPageURLSources(), *m_host.blockedPageServer(), m_host.clock(), request, presentation);
}

void FocusRuntimeUnlockRequests::cancelPendingUnlock(const FocusAllowedSessionRequest &request)
{
    assertMainThread();
    // Handled apart because two empty ids compare equal: the removal below would otherwise drop
    // all requests whose wait has not begun, whatever their site.
    if (!request.timedWaitID) {
        removePendingUnlockRequest(request.id);
        return;
    }
    // The tabs that share one wait show one countdown; cancelling it in one of them ends it for all.
    QList<FocusAllowedSessionRequest> requests = m_unlockState.pendingUnlockRequests();
    requests.removeIf(
        [&](const FocusAllowedSessionRequest &pending) { return pending.timedWaitID == request.timedWaitID; });
    m_unlockState.setPendingUnlockRequests(std::move(requests));
}

bool FocusRuntimeUnlockRequests::discardPendingUnlockIfSessionActive(
    const FocusAllowedSessionRequest &request, Date now)
{
    assertMainThread();
    const std::optional<RuntimePlan> plan = runtimePlan(request.returnURL, now);
    // False means the request was left alone, either because no plan applies or because no session
    // is active for its address.
    if (!plan || plan->enforcementState != EnforcementState::SessionActive)
        return false;
    // Goes by id alone, so other requests that share the wait stay in the list, unlike in
    // cancelPendingUnlock.
    removePendingUnlockRequest(request.id);
    return true;
}

void FocusRuntimeUnlockRequests::removePendingUnlockRequest(const QUuid &id)
{
    assertMainThread();
    QList<FocusAllowedSessionRequest> requests = m_unlockState.pendingUnlockRequests();
    // An id that is not in the list removes nothing, so calling this again for the same request
    // leaves the entries as they were.
    requests.removeIf([&](const FocusAllowedSessionRequest &request) { return request.id == id; });
    m_unlockState.setPendingUnlockRequests(std::move(requests));
}

} // namespace quorvane
