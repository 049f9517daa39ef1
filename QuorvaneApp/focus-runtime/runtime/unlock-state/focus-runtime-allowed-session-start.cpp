/*
 * Answers the user's wish to start a session for a pending request and sends the browser tab back
 * to the site. It collects the domains of the request's controls, leaves the checks and the saving
 * to grantAllowedSession, and turns exceptions from it into a refused response. Telemetry and the
 * started signal follow only a new session, while the tab is handed back on every success.
 */
#include "focus-runtime-unlock-requests.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Response = QuorvaneInterruptionActionResponse;
using Reason = QuorvaneInterruptionFailureReason;

constexpr QStringView controlUnavailableText = u"The related control could not be found anymore.";

} // namespace

QuorvaneInterruptionActionResponse FocusRuntimeUnlockRequests::startAllowedSession(
    const FocusAllowedSessionRequest &request, Date now)
{
    assertMainThread();
    // Another tab's session already lets the site through: there is nothing to grant, only a tab to send back.
    if (discardPendingUnlockIfSessionActive(request, now)) {
        m_browserHandoff.scheduleBrowserHandoff(request, request.returnURL);
        return Response::succeeded();
    }
    // The request may be a copy taken before a partner-code check; its own ready moment is the one that counts.
    if (!request.isReady(now))
        return Response::refused(Reason::SessionNotReady);

    QList<QString> allowedDomains;
    // Domains come from the controls as they are now, and missing controls add none. If a request
    // names A and B and A was deleted, B's sites still fill the list, but the grant then throws
    // because A is missing.
    for (const Control &control : std::as_const(m_controlList.controls())) {
        if (!request.sourceControlIDs.contains(control.id))
            continue;
        for (const WebsiteTarget &site : control.sites)
            allowedDomains.append(site.domain);
    }
    // No named control is left with a site, so the request can never succeed and is removed once
    // its failure is recorded.
    if (allowedDomains.isEmpty()) {
        recordUnlockFailedTelemetry(request, u"control_unavailable"_s);
        m_host.recordJourneyEvent(QuorvaneJourneyStage::Failed, request, now);
        m_host.setLastErrorMessage(controlUnavailableText.toString());
        removePendingUnlockRequest(request.id);
        logWarning(lcBrowserMonitoring(), "allowed_session_not_started",
            {{"request", uuidString(request.id)}, {"code", "control_unavailable"}});
        return Response::refused(Reason::ControlUnavailable);
    }

    bool isNewSession = false;
    try {
        isNewSession = grantAllowedSession(request, allowedDomains, now);
    } catch (const std::exception &error) {
        const Response refused = Response::refused(Reason::SessionStartFailed);
        m_host.setLastErrorMessage(refused.errorMessage);
        recordUnlockFailedTelemetry(request, u"session_start_failed"_s);
        m_host.telemetry().captureException(
            error, u"session_start_failed"_s, u"start_allowed_session"_s, QuorvaneTelemetrySurface::AllowedSession);
        logWarning(lcBrowserMonitoring(), "allowed_session_not_started",
            {{"request", uuidString(request.id)}, {"code", errorCode(error)}});
        return refused;
    }
    // False means this request's session was already running, so its start must not be announced
    // again.
    if (isNewSession) {
        recordAllowedSessionStartedTelemetry(request);
        Q_EMIT allowedSessionStarted();
    }
    logInfo(lcBrowserMonitoring(), "allowed_session_started",
        {{"request", uuidString(request.id)}, {"browser", request.browserBundleIdentifier}});
    m_usage.refreshUsageSnapshot();
    // Comes after the grant, so the session is already set when the tab's return is scheduled.
    m_browserHandoff.scheduleBrowserHandoff(request, request.returnURL);
    return Response::succeeded();
}

} // namespace quorvane
