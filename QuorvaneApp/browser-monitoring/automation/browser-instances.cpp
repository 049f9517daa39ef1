#include "browser-instances.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

bool isAutomationInstance(const QStringList &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return argument == u"--headless"_s || argument.startsWith(u"--headless="_s)
            || argument == u"--enable-automation"_s;
    });
}

bool isTabHostProcess(const QStringList &arguments, bool isRegular)
{
    if (std::any_of(arguments.cbegin(), arguments.cend(),
            [](const QString &argument) { return argument.startsWith(u"--type="_s); }))
        return false;
    if (isRegular)
        return true;
    return std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString &argument) { return argument == u"--headless"_s || argument == u"--headless=new"_s; });
}

BrowserInstances::BrowserInstances(const RunningApplications &applications, BrowserProcessEligibilityCache &cache)
    : m_applications(applications)
    , m_cache(cache)
{
}

std::optional<RunningApplication> BrowserInstances::interactiveBrowserInstance(SupportedBrowser browser) const
{
    QList<RunningApplication> candidates;
    for (const RunningApplication &application : m_applications.applications(browserExecutableNames(browser))) {
        if (m_applications.isTerminated(application) || application.activationPolicy != ActivationPolicy::Regular)
            continue;
        const auto arguments = m_cache.launchArguments(application);
        // Here a browser's subprocesses run under its own program name, so they are kept out explicitly.
        if (arguments && !isAutomationInstance(*arguments) && isTabHostProcess(*arguments, true))
            candidates.append(application);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    if (const auto frontmost = m_applications.frontmostApplication()) {
        for (const RunningApplication &candidate : candidates) {
            if (candidate.processIdentifier == frontmost->processIdentifier)
                return candidate;
        }
    }
    return *std::min_element(candidates.cbegin(), candidates.cend(),
        [](const auto &a, const auto &b) { return a.processIdentifier < b.processIdentifier; });
}

QList<RunningApplication> BrowserInstances::tabHostBrowserInstances(SupportedBrowser browser) const
{
    QList<RunningApplication> instances;
    for (const RunningApplication &application : m_applications.applications(browserExecutableNames(browser))) {
        if (m_applications.isTerminated(application))
            continue;
        const auto arguments = m_cache.launchArguments(application);
        if (arguments && isTabHostProcess(*arguments, application.activationPolicy == ActivationPolicy::Regular))
            instances.append(application);
    }
    std::sort(instances.begin(), instances.end(),
        [](const auto &a, const auto &b) { return a.processIdentifier < b.processIdentifier; });
    return instances;
}

} // namespace quorvane
