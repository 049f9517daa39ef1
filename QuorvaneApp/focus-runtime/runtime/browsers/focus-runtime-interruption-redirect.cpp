/*
 * Moves one tab from a blocked site to the interruption page. It finds or creates the pending
 * unlock request for the tab, collects what the page should show, builds the page address, waits
 * for the page's web service and then redirects. A request created here is taken back when the
 * page cannot be reached, while a reused one stays. A missing address is reported through the
 * host, but a failed redirect is thrown to the caller.
 */
#include "focus-runtime-browser-enforcement.h"

#include "focus-runtime/runtime/day-activity/focus-runtime-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-requests.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

QCoro::Task<> FocusRuntimeBrowserEnforcement::redirectToInterruption(
    SupportedBrowser browser, BrowserBlockMatch match, RuntimePlan plan, QUrl url, BrowserTabRow tab)
{
    assertMainThread();
    Q_UNUSED(url);
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const std::optional<PendingUnlockResolution> resolution
        = m_unlockRequests.resolvePendingUnlockRequest(match, plan, bundleIdentifier(browser), tab.address);
    // No resolution means there is no request to show a page for, so the tab is left as it is.
    if (!resolution)
        co_return;
    const FocusAllowedSessionRequest &request = resolution->request;
    const bool isOverLimit = request.kind == QuorvaneInterruptionFlowKind::OverLimit;

    BlockedPagePresentation presentation;
    // A streak of 0 leaves the field unset, so the page can tell "no streak" from a number.
    if (const qint64 streak = m_usage.currentStreak(now(), m_host.calendar()); streak >= 1)
        presentation.currentStreakDays = streak;
    // The partner's name goes into the page data just when a partner code is the way past a limit.
    if (isOverLimit && request.unlockMethod == QuorvaneOverrideMethod::PartnerCode)
        presentation.partnerName = m_host.socialCircle().partnerDisplayName;
    if (isOverLimit)
        presentation.overrideReason = plan.isBlockedUnlessUnlocked ? QuorvaneInterruptionOverrideReason::FullBlock
                                                                   : QuorvaneInterruptionOverrideReason::DailyLimit;
    presentation.sharesAnalytics = m_host.isAnalyticsSharingEnabled();
    presentation.telemetryUserID = m_host.activeActivityUserID();
    // Without a running page server there is no address to build, which ends in the same failure
    // as an address that cannot be made.
    const std::optional<QUrl> pageURL = m_host.blockedPageServer()
        ? BlockedPageURLs::pageURL(
            m_host.blockedPageURLSources(), *m_host.blockedPageServer(), m_host.clock(), request, presentation)
        : std::nullopt;
    if (!pageURL) {
        m_host.recordJourneyEvent(QuorvaneJourneyStage::Failed, request, now());
        m_host.setLastErrorMessage(u"The interruption page URL could not be resolved."_s);
        // A reused request may belong to a page that is already showing, so it is removed just
        // when this call created it.
        if (resolution->createdRequest)
            m_unlockRequests.removePendingUnlockRequest(request.id);
        co_return;
    }

    const FocusAllowedSessionRequest redirected = request;
    const bool createdRequest = resolution->createdRequest;
    const CancellationToken lifetime = m_browserJobs.lifetime();
    // The tab goes to the page even when its service could not be brought up: the site stays blocked, and the
    // reason shows in the app.
    if (const std::shared_ptr<WebServiceReadiness> website = m_host.blockedPageURLSources().website) {
        co_await website->ensureAnswering(lifetime);
        if (!self)
            co_return;
    }
    std::optional<BrowserAutomationError> failure;
    try {
        (void)co_await automation->redirect(tab, *pageURL, browser, false, lifetime);
    } catch (const BrowserAutomationError &error) {
        // Stored rather than handled here, so the clean-up below can first check that the object
        // survived the wait.
        failure = error;
    }
    // With the object gone there is no request list left to tidy, and the failure is dropped.
    if (!failure || !self)
        co_return;
    // A request made for this tab alone must not wait for a page the tab never showed; a reused one still serves
    // the tab that shows it.
    if (createdRequest) {
        self->m_host.recordJourneyEvent(QuorvaneJourneyStage::Failed, redirected, self->now());
        self->m_unlockRequests.removePendingUnlockRequest(redirected.id);
    }
    // Thrown after the clean-up, so the caller sees the error with the new request already
    // withdrawn.
    throw *failure;
}

} // namespace quorvane
