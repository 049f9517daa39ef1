/*
 * Sends the browser tabs that show the blocked page of a request on to a destination address.
 * scheduleBrowserHandoff checks the browser and the destination and starts the job,
 * runBrowserHandoff turns its outcome into log lines and an error message, and
 * performBrowserHandoff does the work: scan the tabs, pick those whose address carries the
 * request's id, redirect them, and pause and scan again on failure. The job outlives the call that
 * started it, so it works on its own copies and checks through a QPointer that the object still
 * exists before it uses members.
 */
#include "focus-runtime-browser-enforcement.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-requests.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The pause after each failed attempt but the last: the page may still be loading, or the browser busy.
constexpr std::array<TimeInterval, 3> handoffRetryPauses {0.15, 0.3, 0.6};
// Three pauses make four attempts, with 0.15 + 0.3 + 0.6 = 1.05 seconds of waiting at most between
// them.
constexpr int handoffAttempts = static_cast<int>(handoffRetryPauses.size()) + 1;

// Without a process identifier on both sides nothing matches, since window and tab numbers mean
// little across processes. One tab ID on either side makes tab IDs decisive, so an address with an
// ID does not match one without. Window and tab position count just when neither side has an ID.
bool isSameTab(const BrowserTabAddress &a, const BrowserTabAddress &b)
{
    if (!a.processIdentifier || !b.processIdentifier || *a.processIdentifier != *b.processIdentifier)
        return false;
    if (a.tabID || b.tabID)
        return a.tabID && b.tabID && *a.tabID == *b.tabID;
    return a.window == b.window && a.tab == b.tab && a.windowID == b.windowID;
}

} // namespace

// The arguments are taken by value because the coroutine goes on after the caller's references may
// have ended.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runBrowserHandoff(
    SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const QString requestText = uuidString(request.id);
    const QString browserText = bundleIdentifier(browser);
    try {
        co_await performBrowserHandoff(browser, request, destination);
        logInfo(lcBrowserMonitoring(), "handoff_completed", {{"request", requestText}, {"browser", browserText}});
    } catch (const CancelledError &) {
        // A cancelled job is no failure to the user: it leaves the last error message and the
        // telemetry untouched.
        logInfo(lcBrowserMonitoring(), "handoff_cancelled", {{"request", requestText}, {"browser", browserText}});
    } catch (const std::exception &error) {
        const QString message = errorMessage(error);
        logWarning(lcBrowserMonitoring(), "handoff_failed",
            {{"request", requestText}, {"browser", browserText}, {"error", message}});
        // The object may have gone during the job, in which case the log line above is the sole
        // trace of the failure.
        if (self) {
            self->m_host.setLastErrorMessage(message);
            self->m_unlockRequests.recordHandoffFailureTelemetry(error, browser, handoffAttempts);
        }
    }
}

// Returns once the matching tabs are redirected, or once the request's own tab is found at the
// destination. A BrowserAutomationError from a redirect, or a scan without a match, leads to
// another attempt; other exceptions, and whatever the scan throws, leave the loop at once.
QCoro::Task<> FocusRuntimeBrowserEnforcement::performBrowserHandoff(
    SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    // Copied out before the first suspension, because the redirects below go on without asking
    // whether the object still exists.
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const BlockedPageURLSources sources = m_host.blockedPageURLSources();
    Scheduler &scheduler = m_scheduler;
    const CancellationToken token = m_browserJobs.lifetime();
    const QString requestText = uuidString(request.id);
    const QString browserText = bundleIdentifier(browser);

    for (int index = 0;; ++index) {
        const int attempt = index + 1;
        logInfo(lcBrowserMonitoring(), "handoff_attempt",
            {{"request", requestText}, {"browser", browserText}, {"attempt", attempt}});
        // Declared inside the loop, so an error from an earlier attempt cannot spoil a later one
        // that succeeds.
        std::optional<BrowserAutomationError> failure;
        const BrowserTabScan scan = co_await automation->scanTabs(browser, token);
        if (!self)
            throw CancelledError {};
        logInfo(lcBrowserMonitoring(), "handoff_candidates",
            {{"request", requestText}, {"browser", browserText}, {"attempt", attempt},
                {"tabs", self->handoffCandidatesDescription(scan.tabs, request)}});
        QList<BrowserTabRow> candidates;
        for (const BrowserTabRow &tab : scan.tabs) {
            // The id in the address picks the tab, so a blocked page of another request stays
            // where it is. Several tabs may carry the same id, and each one is a candidate.
            if (BlockedPageURLs::requestID(sources, tab.url) == request.id)
                candidates.append(tab);
        }
        if (!candidates.isEmpty()) {
            for (const BrowserTabRow &candidate : std::as_const(candidates)) {
                try {
                    (void)co_await automation->redirect(candidate, destination, browser, true, token);
                } catch (const BrowserAutomationError &error) {
                    failure = error;
                }
                // The first failure ends this round. The next attempt scans afresh instead of
                // going on with rows that may be out of date.
                if (failure)
                    break;
            }
            if (!failure)
                co_return;
        } else {
            // No tab shows the blocked page any more, which is also how things look when an
            // earlier attempt moved the tab but reported an error. Success needs both the recorded
            // tab and the exact destination; without a recorded address the search counts as
            // failed.
            const bool isAlreadyThere = request.browserTabAddress
                && std::any_of(scan.tabs.cbegin(), scan.tabs.cend(), [&](const BrowserTabRow &tab) {
                       return isSameTab(*request.browserTabAddress, tab.address) && tab.url == destination;
                   });
            if (isAlreadyThere)
                co_return;
            // A browser that could not be scanned explains the missing tab better than "not
            // found", so its first error wins. Scan failures are ignored while candidates exist.
            failure = scan.failures.isEmpty() ? BrowserAutomationError::tabNotFound(request.returnURL)
                                              : scan.failures.first().error;
        }
        // Stops at index 3, the fourth attempt, so the pause lookup below sees indexes 0 to 2 and
        // stays within the array. `failure` is set on each path that gets here.
        if (index == handoffAttempts - 1)
            throw *failure;
        logWarning(lcBrowserMonitoring(), "handoff_retrying",
            {{"request", requestText}, {"browser", browserText}, {"attempt", attempt}, {"error", failure->message()}});
        co_await scheduler.sleep(handoffRetryPauses.at(static_cast<std::size_t>(index)), token);
        if (!self)
            throw CancelledError {};
    }
}

QString FocusRuntimeBrowserEnforcement::handoffCandidatesDescription(
    const QList<BrowserTabRow> &tabs, const FocusAllowedSessionRequest &request) const
{
    if (tabs.isEmpty())
        return u"none"_s;
    QStringList descriptions;
    for (const BrowserTabRow &tab : tabs)
        descriptions.append(handoffCandidateDescription(tab, request));
    return descriptions.join(u';');
}

// Puts the scheme and the state of the request id into the log text, not the tab's address. A tab
// with another request's blocked page ends in "requestID=other", an ordinary page in
// "requestID=missing".
QString FocusRuntimeBrowserEnforcement::handoffCandidateDescription(
    const BrowserTabRow &tab, const FocusAllowedSessionRequest &request) const
{
    const std::optional<QUuid> carried = BlockedPageURLs::requestID(m_host.blockedPageURLSources(), tab.url);
    const QString scheme = tab.url.scheme().isEmpty() ? u"none"_s : tab.url.scheme();
    const QString carriedText = !carried ? u"missing"_s : *carried == request.id ? u"current"_s : u"other"_s;
    return tab.address.identifierText() + u":scheme="_s + scheme + u",requestID="_s + carriedText;
}

// Returns without waiting for the hand-off. A rejected request is logged and dropped, with no
// exception or error message for the caller.
void FocusRuntimeBrowserEnforcement::scheduleBrowserHandoff(
    const FocusAllowedSessionRequest &request, const QUrl &destination)
{
    assertMainThread();
    const std::optional<SupportedBrowser> browser
        = supportedBrowserFromBundleIdentifier(request.browserBundleIdentifier);
    if (!browser) {
        logWarning(lcBrowserMonitoring(), "handoff_rejected",
            {{"request", uuidString(request.id)}, {"reason", "unsupported_browser"},
                {"browser", request.browserBundleIdentifier}});
        return;
    }
    // A stored request could carry any address; a browser tab is only ever sent to a web page.
    if (!BlockedPageURLs::isReturnableURL(destination)) {
        logWarning(lcBrowserMonitoring(), "handoff_rejected",
            {{"request", uuidString(request.id)}, {"reason", "unreturnable_destination"},
                {"browser", bundleIdentifier(*browser)}});
        return;
    }
    logInfo(lcBrowserMonitoring(), "handoff_scheduled",
        {{"request", uuidString(request.id)}, {"browser", bundleIdentifier(*browser)},
            {"destination", destination == request.returnURL ? "returnURL" : "interruptionPage"}});
    // The job is handed to m_browserJobs to keep, as nothing here awaits it.
    m_browserJobs.keep(runBrowserHandoff(*browser, request, destination));
}

} // namespace quorvane
