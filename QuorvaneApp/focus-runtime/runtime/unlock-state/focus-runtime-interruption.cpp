/*
 * Carries out the actions a user takes on a blocked page. They arrive either through the page
 * server's handler, whose caller awaits the response, or through an app URL, where a kept job runs
 * them and a refusal is shown in the app. Both ways meet in performInterruptionAction, which looks
 * up the pending request by id and branches by kind. Only the partner-code check waits on outside
 * work, so the object and the pending list may have changed when it resumes. The page server's
 * startup error is also shown and withdrawn here.
 */
#include "focus-runtime-unlock-requests.h"

#include "focus-runtime/runtime/store/focus-runtime-persistence-error.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"

#include "browser-monitoring/blocked-page/blocked-page-action-handler.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "browser-monitoring/interruption/quorvane-interruption-partner-code.h"
#include "browser-monitoring/unlock/partner-code-failure-reason.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "web-api/client/quorvane-api-error.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Response = QuorvaneInterruptionActionResponse;
using Reason = QuorvaneInterruptionFailureReason;

constexpr qsizetype partnerCodeLength = 6;
constexpr QStringView pageURLUnresolvedText = u"The interruption page URL could not be resolved.";
constexpr QStringView incompletePartnerCodeText = u"enter the full 6-digit code";
constexpr QStringView actionFailedText = u"We couldn’t complete this action. Try again.";

bool isOverLimitWith(const FocusAllowedSessionRequest &request, QuorvaneOverrideMethod method)
{
    return request.kind == QuorvaneInterruptionFlowKind::OverLimit && request.unlockMethod == method;
}

} // namespace

void FocusRuntimeUnlockRequests::connectBlockedPageServer()
{
    // Without a server there is nothing to connect, and app URLs remain the only way in for
    // actions.
    if (!m_host.blockedPageServer())
        return;
    m_host.blockedPageServer()->setActionHandler(weakActionHandler(*this));
    connect(m_host.blockedPageServer(), &BlockedPageLocalServer::startupErrorChanged, this,
        &FocusRuntimeUnlockRequests::showBlockedPageServerStartupError);
    // The signal reports only later changes, so an error that already exists has to be shown once
    // by hand.
    showBlockedPageServerStartupError();
}

void FocusRuntimeUnlockRequests::showBlockedPageServerStartupError()
{
    assertMainThread();
    if (!m_host.blockedPageServer())
        return;
    const std::optional<BlockedPageLocalServerError> &error = m_host.blockedPageServer()->startupError();
    if (error) {
        // The text is remembered so that recovery can tell this message from another one shown
        // later and clear only its own.
        m_shownBlockedPageServerError = error->message();
        m_host.setLastErrorMessage(m_shownBlockedPageServerError);
        return;
    }
    // Listening again: the failure no longer holds, unless something else has been shown since.
    if (m_shownBlockedPageServerError && m_host.lastErrorMessage() == m_shownBlockedPageServerError)
        m_host.setLastErrorMessage(std::nullopt);
    // Forgotten even when another message has taken its place; otherwise a later identical text
    // from elsewhere could be cleared by mistake.
    m_shownBlockedPageServerError.reset();
}

void FocusRuntimeUnlockRequests::handleInterruptionActionURL(const QUrl &url)
{
    assertMainThread();
    const std::optional<QuorvaneInterruptionActionRequest> action = BlockedPageURLs::parseActionURL(url);
    if (!action)
        return;
    logInfo(lcBrowserMonitoring(), "native_action_received",
        {{"kind", rawValue(action->kind)}, {"request", uuidString(action->requestID)}});
    m_interruptionJobs.keep(runInterruptionActionFromAppURL(*action, m_interruptionJobs.token()));
}

QCoro::Task<> FocusRuntimeUnlockRequests::runInterruptionActionFromAppURL(
    QuorvaneInterruptionActionRequest request, CancellationToken token)
{
    // The job can resume after the runtime is gone, so members may be touched only once this
    // pointer and the token have been checked.
    QPointer self {this};
    const Response response = co_await performInterruptionAction(std::move(request), true, token);
    if (!self || token.isCancelled())
        co_return;
    // The page never hears back on this channel, so the app is where the user learns of a refusal.
    if (!response.ok)
        m_host.setLastErrorMessage(response.errorMessage.value_or(actionFailedText.toString()));
}

QCoro::Task<QuorvaneInterruptionActionResponse> FocusRuntimeUnlockRequests::handleInterruptionAction(
    QuorvaneInterruptionActionRequest request)
{
    // The page's caller awaits this task itself, so it is not kept as a job, but it shares the
    // jobs' token and is cancelled along with them.
    return performInterruptionAction(std::move(request), false, m_interruptionJobs.token());
}

QCoro::Task<QuorvaneInterruptionActionResponse> FocusRuntimeUnlockRequests::performInterruptionAction(
    QuorvaneInterruptionActionRequest action, bool fromAppURL, CancellationToken token)
{
    assertMainThread();
    // Checked before the lookup, so while the store needs recovery the user reads that reason and
    // not that the request is missing.
    if (!m_host.isPersistenceReady())
        co_return Response::failed(
            FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired).message());
    const auto found
        = std::find_if(m_unlockState.pendingUnlockRequests().cbegin(), m_unlockState.pendingUnlockRequests().cend(),
            [&](const FocusAllowedSessionRequest &pending) { return pending.id == action.requestID; });
    if (found == m_unlockState.pendingUnlockRequests().cend())
        co_return Response::refused(Reason::PendingMissing);
    // A copy: the partner-code check below suspends, and the list may change meanwhile.
    const FocusAllowedSessionRequest request = *found;
    // Recorded before any check of the action itself, so an attempt that is refused further down
    // is counted too.
    recordUnlockActionReceivedTelemetry(action.kind, request);

    switch (action.kind) {
    case QuorvaneInterruptionActionKind::BeginTimedWait:
        co_return beginTimedWaitAction(request, fromAppURL);
    case QuorvaneInterruptionActionKind::CancelUnlock:
        co_return cancelUnlockAction(request, fromAppURL);
    case QuorvaneInterruptionActionKind::StartSession:
        co_return startSessionAction(request);
    // Leaves the switch because this is the one kind that has to suspend; the code below the
    // switch serves it alone.
    case QuorvaneInterruptionActionKind::StartSessionWithPartnerCode:
        break;
    }

    // Refused before the service is asked, so a code sent for a normal request or another unlock
    // method never causes a call.
    if (!isOverLimitWith(request, QuorvaneOverrideMethod::PartnerCode))
        co_return Response::refused(Reason::UnexpectedPartnerCode);
    const QString code = normalizedPartnerCode(action.partnerCode);
    if (code.size() != partnerCodeLength)
        co_return Response::failed(incompletePartnerCodeText.toString());

    QPointer self {this};
    // Held by value in the coroutine, so the call does not depend on reaching the host again while
    // suspended.
    const QuorvaneAccountService service = m_host.accountService();
    // A refusal is stored instead of returned from the handlers, so that the check for a vanished
    // runtime comes first on each path. The handlers themselves touch no members for the same
    // reason.
    std::optional<Response> refused;
    try {
        co_await service.validatePartnerCode(code, token);
    } catch (const CancelledError &) {
        refused = detail::performerGoneResponse();
    } catch (const QuorvaneAPIError &error) {
        refused
            = Response::failed(QuorvaneUserFacingErrorCopy::message(error, QuorvaneErrorOperation::ValidatePartnerCode),
                partnerCodeFailureReason(error.reason()));
        logWarning(lcBrowserMonitoring(), "partner_code_refused",
            {{"request", uuidString(request.id)}, {"code", error.code()}});
    } catch (const std::exception &error) {
        // Any other failure says nothing about the code, so the user is told it could not be
        // verified, not that it was wrong.
        refused = Response::refused(Reason::PartnerCodeUnverified);
        logWarning(lcBrowserMonitoring(), "partner_code_unverified",
            {{"request", uuidString(request.id)}, {"code", errorCode(error)}});
    }
    if (!self || token.isCancelled())
        co_return detail::performerGoneResponse();
    if (refused)
        co_return *refused;
    // The time is read after the check has finished, so the seconds spent verifying the code are
    // not taken from an earlier moment.
    co_return startAllowedSession(request, now());
}

QuorvaneInterruptionActionResponse FocusRuntimeUnlockRequests::beginTimedWaitAction(
    const FocusAllowedSessionRequest &request, bool fromAppURL)
{
    const Response response = beginTimedWait(request, now());
    // A page that awaits the response gets the end of the wait in it and needs no new page.
    if (!response.ok || !fromAppURL)
        return response;
    // The tab still shows the page from before the wait began; only a fresh page shows the countdown.
    const auto updated
        = std::find_if(m_unlockState.pendingUnlockRequests().cbegin(), m_unlockState.pendingUnlockRequests().cend(),
            [&](const FocusAllowedSessionRequest &pending) { return pending.id == request.id; });
    // Looked up again because beginTimedWait changed the stored entry, while the request passed in
    // still has its old readyAt and no wait id. A page built from it would show the wrong
    // countdown.
    const std::optional<QUrl> pageURL
        = updated != m_unlockState.pendingUnlockRequests().cend() ? interruptionPageURL(*updated) : std::nullopt;
    // The wait has begun by now and stays so; this failure concerns only the page.
    if (!pageURL)
        return Response::failed(pageURLUnresolvedText.toString());
    m_browserHandoff.scheduleBrowserHandoff(*updated, *pageURL);
    return response;
}

QuorvaneInterruptionActionResponse FocusRuntimeUnlockRequests::cancelUnlockAction(
    const FocusAllowedSessionRequest &request, bool fromAppURL)
{
    m_host.recordJourneyEvent(QuorvaneJourneyStage::Cancelled, request, now());
    // This may remove several requests that share a wait. The request passed in is the caller's
    // own copy, so it can still be used for the log and the handoff below.
    cancelPendingUnlock(request);
    logInfo(lcBrowserMonitoring(), "unlock_cancelled", {{"request", uuidString(request.id)}});
    // The tab gets no answer on this channel, so it is sent to the success page instead. If there
    // is no such address the cancellation still succeeds and the tab stays where it is.
    if (fromAppURL) {
        const bool sharesAnalytics = m_host.isAnalyticsSharingEnabled();
        if (const std::optional<QUrl> successURL
            = BlockedPageURLs::successURL(m_host.blockedPageURLSources(), sharesAnalytics))
            m_browserHandoff.scheduleBrowserHandoff(request, *successURL);
    }
    return Response::succeeded();
}

QuorvaneInterruptionActionResponse FocusRuntimeUnlockRequests::startSessionAction(
    const FocusAllowedSessionRequest &request)
{
    // A plain start must not get round the code: this method has to come in as
    // StartSessionWithPartnerCode. Normal requests and over-limit long waits pass both checks and
    // go on to startAllowedSession.
    if (isOverLimitWith(request, QuorvaneOverrideMethod::PartnerCode))
        return Response::refused(Reason::PartnerCodeRequired);
    if (isOverLimitWith(request, QuorvaneOverrideMethod::NoWayOut))
        return Response::refused(Reason::NoWayOut);
    return startAllowedSession(request, now());
}

} // namespace quorvane
