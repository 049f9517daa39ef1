#include "browser-permission-probe.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

#include "apple-events/apple-event-send-error.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qint32 permitted = 0;
constexpr qint32 consentRequired = -1744;
constexpr qint32 notPermitted = -1743;

QString statusName(qint32 osStatus)
{
    switch (osStatus) {
    case permitted:
        return u"noErr"_s;
    case consentRequired:
        return u"errAEEventWouldRequireUserConsent"_s;
    case notPermitted:
        return u"errAEEventNotPermitted"_s;
    case processNotFoundErrorNumber:
        return u"procNotFound"_s;
    default:
        return u"unknown"_s;
    }
}

QString frontmostText(const RunningApplications &applications)
{
    const auto frontmost = applications.frontmostApplication();
    if (!frontmost)
        return u"nil"_s;
    const auto browser = browserForExecutableName(frontmost->executableName);
    return browser ? bundleIdentifier(*browser) : frontmost->executableName;
}

} // namespace

BrowserPermissionProbe::BrowserPermissionProbe(AppleEventTransport &transport, const RunningApplications &applications,
    const BrowserInstances &instances, std::function<bool(const QString &)> isApplicationInstalled,
    std::function<QString(SupportedBrowser)> browserName)
    : m_transport(transport)
    , m_applications(applications)
    , m_instances(instances)
    , m_isApplicationInstalled(std::move(isApplicationInstalled))
    , m_browserName(std::move(browserName))
{
}

QString BrowserPermissionProbe::browserName(SupportedBrowser browser) const
{
    return m_browserName ? m_browserName(browser) : shortName(browser);
}

bool BrowserPermissionProbe::isInstalled(SupportedBrowser browser) const
{
    return m_isApplicationInstalled && m_isApplicationInstalled(bundleIdentifier(browser));
}

QCoro::Task<BrowserPermissionProbeResult> BrowserPermissionProbe::probeBrowserPermission(
    SupportedBrowser browser, CancellationToken token) const
{
    const QString bundle = bundleIdentifier(browser);
    const QString name = browserName(browser);
    logInfo(lcBrowserMonitoring(), "probe_start",
        {{"browser", bundle}, {"frontmostBundle", frontmostText(m_applications)}});
    if (!isInstalled(browser)) {
        logInfo(lcBrowserMonitoring(), "probe_result", {{"browser", bundle}, {"status", "browserNotInstalled"}});
        co_return BrowserPermissionProbeResult {.status = BrowserAutomationStatus::BrowserNotInstalled,
            .message = name + u" is not installed."_s,
            .targetBrowser = browser};
    }

    const QList<RunningApplication> running = m_applications.applications(browserExecutableNames(browser));
    std::optional<RunningApplication> instance = m_instances.interactiveBrowserInstance(browser);
    if (!instance) {
        const QList<RunningApplication> eligible = m_instances.tabHostBrowserInstances(browser);
        if (!eligible.isEmpty())
            instance = eligible.first();
    }
    const auto frontmost = m_applications.frontmostApplication();
    const bool isFrontmost = instance && frontmost && frontmost->processIdentifier == instance->processIdentifier;
    QStringList summaries;
    for (const RunningApplication &application : running) {
        summaries.append(
            u"pid=%1,name=%2,terminated=%3"_s.arg(application.processIdentifier)
                .arg(application.executableName, m_applications.isTerminated(application) ? u"true"_s : u"false"_s));
    }
    logInfo(lcBrowserMonitoring(), "probe_running_apps",
        {{"browser", bundle}, {"count", running.size()}, {"apps", summaries.join(u'|')}});
    if (!instance)
        co_return unprobedResult(browser, false);

    const AutomationPermissionLookup lookup = co_await lookUpAutomationPermission(instance->processIdentifier, token);
    if (!lookup.status) {
        logWarning(
            lcBrowserMonitoring(), "probe_timed_out", {{"browser", bundle}, {"fallback", "verifyDuringMonitoring"}});
        co_return probeResult(browser, BrowserAutomationStatus::Failed,
            u"Automation could not be checked for "_s + name + u". Refresh to try again."_s);
    }
    logInfo(lcBrowserMonitoring(), "probe_permission",
        {{"browser", bundle}, {"osStatus", *lookup.status}, {"running", true}, {"frontmost", isFrontmost}});
    if (*lookup.status == processNotFoundErrorNumber && !m_applications.isTerminated(*instance)) {
        // Still starting: it has not opened its endpoint yet, so its access is not known until a later look.
        logInfo(lcBrowserMonitoring(), "probe_result", {{"browser", bundle}, {"status", "starting"}});
        co_return BrowserPermissionProbeResult {.status = BrowserAutomationStatus::Unknown,
            .message = checkingMessage(name),
            .targetBrowser = browser,
            .isInstalled = true,
            .isRunning = true,
            .isFrontmost = isFrontmost};
    }
    BrowserPermissionProbeResult result = probeResult(*lookup.status, browser, isFrontmost);
    logInfo(lcBrowserMonitoring(), "probe_result",
        {{"browser", bundle}, {"status", rawValue(result.status)}, {"osStatus", *lookup.status},
            {"statusName", statusName(*lookup.status)}, {"installed", result.isInstalled},
            {"running", result.isRunning}, {"frontmost", result.isFrontmost}});
    co_return result;
}

QCoro::Task<QList<BrowserPermissionProbeResult>> BrowserPermissionProbe::probeBrowserPermissions(
    QSet<QString> probing, CancellationToken token) const
{
    // Tasks start at once, so the probes of all browsers wait for their answers together.
    std::vector<QCoro::Task<BrowserPermissionProbeResult>> probes;
    std::vector<std::optional<BrowserPermissionProbeResult>> unprobed;
    for (const SupportedBrowser browser : allCases<SupportedBrowser>()) {
        if (probing.contains(bundleIdentifier(browser))) {
            probes.push_back(probeBrowserPermission(browser, token));
            unprobed.emplace_back();
        } else {
            unprobed.push_back(unprobedResult(browser, std::nullopt));
        }
    }
    QList<BrowserPermissionProbeResult> results;
    std::size_t next = 0;
    for (auto &result : unprobed) {
        if (result) {
            results.append(*result);
            continue;
        }
        BrowserPermissionProbeResult probed = co_await probes[next++];
        results.append(probed);
    }
    co_return results;
}

QCoro::Task<AutomationPermissionLookup> BrowserPermissionProbe::lookUpAutomationPermission(
    qint32 processIdentifier, CancellationToken token) const
{
    try {
        const qint32 status = co_await m_transport.determinePermissionToAutomate(processIdentifier, lookupLimit, token);
        co_return AutomationPermissionLookup {status};
    } catch (const AppleEventSendError &) {
        // Only the limit makes the transport fail here; every other failure arrives as a status number.
    }
    co_return AutomationPermissionLookup {};
}

QString BrowserPermissionProbe::checkingMessage(const QString &name)
{
    return u"Checking "_s + name + u"\u2019s access\u2026"_s;
}

BrowserPermissionProbeResult BrowserPermissionProbe::probeResult(
    qint32 osStatus, SupportedBrowser browser, bool isFrontmost) const
{
    const QString name = browserName(browser);
    BrowserPermissionProbeResult result {
        .targetBrowser = browser, .isInstalled = true, .isRunning = true, .isFrontmost = isFrontmost};
    switch (osStatus) {
    case permitted:
        result.status = BrowserAutomationStatus::Authorized;
        result.message = u"This app can automate "_s + name + u'.';
        break;
    case consentRequired:
        result.status = BrowserAutomationStatus::NeedsConsent;
        result.message = u"Automation needs your consent for "_s + name + u". Quit "_s + name
            + u", then request access: Quorvane reopens it with browser monitoring turned on."_s;
        break;
    case notPermitted:
        result.status = BrowserAutomationStatus::Denied;
        result.message = u"Automation was denied for "_s + name
            + u". Re-enable it in System Settings > Privacy & Security > Automation."_s;
        break;
    case processNotFoundErrorNumber:
        result.status = BrowserAutomationStatus::BrowserNotRunning;
        result.message = name + u" closed before the permission check finished."_s;
        result.isRunning = false;
        result.isFrontmost = false;
        break;
    default:
        result.status = BrowserAutomationStatus::Failed;
        result.message = u"Automation couldn\u2019t be checked for "_s + name + u". Try again."_s;
        break;
    }
    return result;
}

BrowserPermissionProbeResult BrowserPermissionProbe::unprobedResult(
    SupportedBrowser browser, std::optional<bool> isRunning) const
{
    const QString name = browserName(browser);
    if (!isInstalled(browser))
        return probeResult(browser, BrowserAutomationStatus::BrowserNotInstalled, name + u" is not installed."_s);
    const bool running = isRunning ? *isRunning : m_instances.interactiveBrowserInstance(browser).has_value();
    if (running)
        return probeResult(browser, BrowserAutomationStatus::NeedsConsent,
            u"Automation access has not been requested for "_s + name + u'.');
    return probeResult(
        browser, BrowserAutomationStatus::BrowserNotRunning, u"Launch "_s + name + u" to check automation."_s);
}

BrowserPermissionProbeResult BrowserPermissionProbe::probeResult(
    SupportedBrowser browser, BrowserAutomationStatus status, QString message) const
{
    BrowserPermissionProbeResult result {.status = status, .message = std::move(message), .targetBrowser = browser};
    result.isInstalled = isInstalled(browser);
    if (!result.isInstalled)
        return result;
    const auto instance = m_instances.interactiveBrowserInstance(browser);
    result.isRunning = instance.has_value();
    const auto frontmost = m_applications.frontmostApplication();
    result.isFrontmost = instance && frontmost && frontmost->processIdentifier == instance->processIdentifier;
    return result;
}

BrowserPermissionProbeResult BrowserPermissionProbe::permissionRequestResult(
    SupportedBrowser browser, const std::optional<BrowserAutomationError> &error) const
{
    const QString name = browserName(browser);
    if (!error)
        return probeResult(browser, BrowserAutomationStatus::Authorized, u"This app can automate "_s + name + u'.');
    if (error->errorCase() != BrowserAutomationError::Case::ScriptFailed)
        return probeResult(browser, BrowserAutomationStatus::Failed, error->message());
    switch (error->number().value_or(1)) {
    case consentRequired:
        return probeResult(browser, BrowserAutomationStatus::NeedsConsent,
            u"Automation still needs your consent for "_s + name + u". "_s + name
                + u" is running without browser monitoring: quit it and request access again, or start it with "
                  u"--remote-debugging-port=0."_s);
    case processNotFoundErrorNumber:
        return probeResult(browser, BrowserAutomationStatus::BrowserNotRunning,
            name + u" closed before the permission check finished."_s);
    case notPermitted:
        return probeResult(browser, BrowserAutomationStatus::Denied,
            u"Automation was denied for "_s + name
                + u". Re-enable it in System Settings > Privacy & Security > Automation."_s);
    default:
        return probeResult(browser, BrowserAutomationStatus::Failed,
            u"Browser access for "_s + name + u" couldn\u2019t be confirmed. Try checking access again."_s);
    }
}

} // namespace quorvane
