#include "browser-automation.h"

#include "browser-apple-event-client.h"
#include "browser-monitoring/browsers/browser-executable-names.h"

#include "browser-monitoring/browser-monitoring-logging.h"

#include "apple-events/apple-event-send-error.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// What the transport answers for a process that offers no way to read its tabs.
constexpr int noEndpointErrorNumber = -1744;

} // namespace

BrowserAutomation::BrowserAutomation(BrowserAutomationServices services, const Clock &clock)
    : m_services(std::move(services))
    , m_clock(clock)
    , m_cache(*m_services.applications)
    , m_instances(*m_services.applications, m_cache)
    , m_windowSnapshot(*m_services.windowServer, *m_services.applications, m_cache)
    , m_probe(*m_services.transport, *m_services.applications, m_instances, m_services.isApplicationInstalled,
          [this](SupportedBrowser browser) { return displayName(browser); })
{
}

std::optional<RunningApplication> BrowserAutomation::liveInstance(
    const RunningApplication &application, SupportedBrowser browser)
{
    if (browserForExecutableName(application.executableName) != browser
        || m_services.applications->isTerminated(application))
        return std::nullopt;
    const auto arguments = m_cache.launchArguments(application);
    if (!arguments || !isTabHostProcess(*arguments, application.activationPolicy == ActivationPolicy::Regular))
        return std::nullopt;
    return application;
}

bool BrowserAutomation::isInteractive(const RunningApplication &application)
{
    if (m_services.applications->isTerminated(application) || application.activationPolicy != ActivationPolicy::Regular)
        return false;
    const auto arguments = m_cache.launchArguments(application);
    return arguments && !isAutomationInstance(*arguments);
}

std::optional<QString> BrowserAutomation::frontmostBundleIdentifier() const
{
    const auto frontmost = m_services.applications->frontmostApplication();
    if (!frontmost)
        return std::nullopt;
    if (const auto browser = browserForExecutableName(frontmost->executableName))
        return bundleIdentifier(*browser);
    if (frontmost->executableName.isEmpty())
        return std::nullopt;
    return frontmost->executableName;
}

QString BrowserAutomation::displayName(SupportedBrowser browser) const
{
    if (const auto instance = m_instances.interactiveBrowserInstance(browser))
        return browserDisplayName(browser, instance->executableName);
    if (m_services.installedProgramName)
        return browserDisplayName(browser, m_services.installedProgramName(browser));
    return shortName(browser);
}

QList<RunningApplication> BrowserAutomation::runningApplications(SupportedBrowser browser) const
{
    return m_services.applications->applications(browserExecutableNames(browser));
}

QCoro::Task<std::optional<QUrl>> BrowserAutomation::frontTabURL(SupportedBrowser browser, CancellationToken token)
{
    assertMainThread();
    const auto frontmost = m_services.applications->frontmostApplication();
    // The user looks at this browser through an instance that may not be read: reading another instance instead
    // would report a page the user does not see.
    if (frontmost && browserForExecutableName(frontmost->executableName) == browser && !isInteractive(*frontmost))
        co_return std::nullopt;
    const auto instance = m_instances.interactiveBrowserInstance(browser);
    if (!instance)
        co_return std::nullopt;
    const auto client = BrowserAppleEventClient::withTimeout(
        *m_services.transport, m_clock, instance->processIdentifier, browser, appleEventTimeoutSeconds);
    std::optional<QUrl> url = co_await client.activeTabURL(token);
    co_return url;
}

QCoro::Task<std::optional<SupportedBrowser>> BrowserAutomation::focusedBrowser(
    QList<SupportedBrowser> candidates, CancellationToken token)
{
    assertMainThread();
    if (m_services.windowServer->seesEveryWindow() || m_services.windowServer->frontmostProcessIdentifier())
        co_return std::nullopt;
    const std::shared_ptr<AppleEventTransport> transport = m_services.transport;
    // Every browser is asked at once, so that a slow one holds up no other.
    QList<SupportedBrowser> asked;
    std::vector<QCoro::Task<bool>> answers;
    for (const SupportedBrowser browser : std::as_const(candidates)) {
        const auto instance = m_instances.interactiveBrowserInstance(browser);
        if (!instance || browser == SupportedBrowser::Safari)
            continue;
        asked.append(browser);
        answers.push_back(BrowserAppleEventClient::withTimeout(
            *transport, m_clock, instance->processIdentifier, browser, focusQueryTimeoutSeconds)
                              .withoutWaitingForStart()
                              .isFrontmost(token));
    }
    std::optional<SupportedBrowser> focused;
    for (qsizetype index = 0; index < asked.size(); ++index) {
        try {
            if (co_await std::move(answers[static_cast<std::size_t>(index)]) && !focused)
                focused = asked.at(index);
        } catch (const BrowserAutomationError &error) {
            logDebug(lcBrowserMonitoring(), "focus_query_failed",
                {{"browser", bundleIdentifier(asked.at(index))}, {"error", error.message()}});
        }
    }
    token.throwIfCancelled();
    logDebug(lcBrowserMonitoring(), "focus_query",
        {{"asked", static_cast<qint64>(asked.size())}, {"focused", focused ? bundleIdentifier(*focused) : u"nil"_s}});
    co_return focused;
}

QCoro::Task<BrowserTabScan> BrowserAutomation::scanTabs(SupportedBrowser browser, CancellationToken token)
{
    assertMainThread();
    // The transport is shared so that the listing may go on after the caller has let go of the automation.
    const std::shared_ptr<AppleEventTransport> transport = m_services.transport;
    const Clock &clock = m_clock;
    const std::shared_ptr<ParsedTabURLs> parsedTabURLs = m_parsedTabURLs;
    const QList<RunningApplication> instances = m_instances.tabHostBrowserInstances(browser);
    // Every instance is listed at once, each before its own deadline, so that a slow one holds up no other. A
    // process still starting is not waited for: the scans come every second, and the next one finds it ready.
    std::vector<QCoro::Task<QList<BrowserTabRow>>> listings;
    listings.reserve(static_cast<std::size_t>(instances.size()));
    for (const RunningApplication &instance : instances) {
        const auto client = BrowserAppleEventClient::withTimeout(
            *transport, clock, instance.processIdentifier, browser, appleEventTimeoutSeconds, parsedTabURLs)
                                .withoutWaitingForStart();
        listings.push_back(client.tabRows(token));
    }
    BrowserTabScan scan;
    std::vector<QList<BrowserTabRow>> read;
    read.reserve(listings.size());
    QList<BrowserInstanceFailure> unreachable;
    // Kept to be thrown once every listing still out has finished: they use the transport until then.
    std::exception_ptr interruption;
    for (qsizetype index = 0; index < instances.size(); ++index) {
        const qint32 processIdentifier = instances.at(index).processIdentifier;
        try {
            read.push_back(co_await std::move(listings[static_cast<std::size_t>(index)]));
        } catch (const BrowserAutomationError &error) {
            const int number = error.number().value_or(0);
            if (number == processNotFoundErrorNumber)
                // Gone since the listing of processes, or not yet taking events: no tabs to read, nothing wrong.
                logDebug(lcBrowserMonitoring(), "scan_skipped_not_serving", {{"pid", processIdentifier}});
            else if (number == noEndpointErrorNumber)
                unreachable.append(BrowserInstanceFailure {processIdentifier, error});
            else
                scan.failures.append(BrowserInstanceFailure {processIdentifier, error});
        } catch (...) {
            if (!interruption)
                interruption = std::current_exception();
        }
    }
    if (interruption)
        std::rethrow_exception(interruption);
    const bool isAnyRead = !read.empty();
    // An instance's list is taken over whole. The lists of several are joined once and remembered, so that the
    // browser's unchanged tabs come back as the same list every second, as one instance's do.
    if (read.size() == 1)
        scan.tabs = std::move(read.front());
    else if (read.size() > 1)
        scan.tabs = parsedTabURLs->joinedInstanceRows(browser, std::move(read));
    // A process of the browser's program without a way in (one already quitting, one started without remote
    // debugging, another desktop's) has no tabs of the browser that was read. Only when no instance could be read
    // does it stand for the browser: then its access is what is missing.
    for (const BrowserInstanceFailure &failure : std::as_const(unreachable)) {
        if (isAnyRead)
            logInfo(lcBrowserMonitoring(), "scan_skipped_unreachable",
                {{"pid", failure.processIdentifier}, {"code", failure.error.number().value_or(0)}});
        else
            scan.failures.append(failure);
    }
    co_return scan;
}

QCoro::Task<BrowserPermissionProbeResult> BrowserAutomation::requestAutomationAccess(
    SupportedBrowser browser, CancellationToken token)
{
    assertMainThread();
    std::optional<RunningApplication> instance = m_instances.interactiveBrowserInstance(browser);
    if (!instance) {
        const QList<RunningApplication> hosts = m_instances.tabHostBrowserInstances(browser);
        if (!hosts.isEmpty())
            instance = hosts.first();
    }
    if (!instance) {
        co_return m_probe.permissionRequestResult(browser,
            BrowserAutomationError::scriptFailed(
                u"Launch an interactive browser to grant access."_s, processNotFoundErrorNumber));
    }
    const auto client = BrowserAppleEventClient::withTimeout(
        *m_services.transport, m_clock, instance->processIdentifier, browser, accessRequestTimeoutSeconds);
    std::optional<BrowserAutomationError> failure;
    try {
        (void)co_await client.windowCount(token);
    } catch (const BrowserAutomationError &error) {
        failure = error;
    }
    co_return m_probe.permissionRequestResult(browser, failure);
}

QCoro::Task<BrowserRedirectOutcome> BrowserAutomation::redirect(
    BrowserTabRow row, QUrl url, SupportedBrowser browser, bool activatesBrowser, CancellationToken token)
{
    assertMainThread();
    std::optional<RunningApplication> application;
    if (!row.address.processIdentifier) {
        application = m_instances.interactiveBrowserInstance(browser);
    } else if (const auto candidate = m_services.applications->application(*row.address.processIdentifier)) {
        application = liveInstance(*candidate, browser);
    }
    if (!application)
        throw BrowserAutomationError::scriptFailed(
            u"The interactive browser instance is no longer running."_s, processNotFoundErrorNumber);
    const std::shared_ptr<WindowServer> windowServer = m_services.windowServer;
    const auto client = BrowserAppleEventClient::withTimeout(
        *m_services.transport, m_clock, application->processIdentifier, browser, appleEventTimeoutSeconds);
    co_await client.redirect(row.address, row.url, url, token);
    // An automated or background instance is never brought forward: the user does not work in it.
    if (activatesBrowser && isInteractive(*application))
        windowServer->activateApplication(application->processIdentifier);
    co_return BrowserRedirectOutcome {row.address};
}

} // namespace quorvane
