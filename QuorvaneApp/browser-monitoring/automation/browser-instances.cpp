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

std::map<SupportedBrowser, BrowserInstances::CountedInstances> BrowserInstances::countedInstances(
    const QList<SupportedBrowser> &browsers) const
{
    std::map<SupportedBrowser, CountedInstances> counted;
    QStringList names;
    for (const SupportedBrowser browser : browsers)
        names.append(browserExecutableNames(browser));
    if (names.isEmpty())
        return counted;
    for (const RunningApplication &application : m_applications.applications(names)) {
        const std::optional<SupportedBrowser> browser = browserForExecutableName(application.executableName);
        if (!browser || !browsers.contains(*browser) || m_applications.isTerminated(application))
            continue;
        const auto arguments = m_cache.launchArguments(application);
        const bool isRegular = application.activationPolicy == ActivationPolicy::Regular;
        // Here a browser's subprocesses run under its own program name, so they are kept out explicitly.
        if (!arguments || !isTabHostProcess(*arguments, isRegular))
            continue;
        CountedInstances &instances = counted[*browser];
        instances.tabHosts.append(application);
        if (isRegular && !isAutomationInstance(*arguments))
            instances.interactive.append(application);
    }
    for (auto &[browser, instances] : counted) {
        for (QList<RunningApplication> *list : {&instances.interactive, &instances.tabHosts})
            std::sort(list->begin(), list->end(),
                [](const auto &a, const auto &b) { return a.processIdentifier < b.processIdentifier; });
    }
    return counted;
}

std::optional<RunningApplication> BrowserInstances::preferredInteractiveInstance(
    const QList<RunningApplication> &candidates) const
{
    if (candidates.isEmpty())
        return std::nullopt;
    if (const auto frontmost = m_applications.frontmostApplication()) {
        for (const RunningApplication &candidate : candidates) {
            if (candidate.processIdentifier == frontmost->processIdentifier)
                return candidate;
        }
    }
    return candidates.first();
}

std::optional<RunningApplication> BrowserInstances::interactiveBrowserInstance(SupportedBrowser browser) const
{
    const auto counted = countedInstances({browser});
    const auto found = counted.find(browser);
    return found != counted.end() ? preferredInteractiveInstance(found->second.interactive) : std::nullopt;
}

QList<RunningApplication> BrowserInstances::tabHostBrowserInstances(SupportedBrowser browser) const
{
    const auto counted = countedInstances({browser});
    const auto found = counted.find(browser);
    return found != counted.end() ? found->second.tabHosts : QList<RunningApplication> {};
}

std::map<SupportedBrowser, RunningApplication> BrowserInstances::mainBrowserInstances(
    const QList<SupportedBrowser> &browsers) const
{
    std::map<SupportedBrowser, RunningApplication> mains;
    for (const auto &[browser, instances] : countedInstances(browsers)) {
        if (const auto interactive = preferredInteractiveInstance(instances.interactive))
            mains.emplace(browser, *interactive);
        else if (!instances.tabHosts.isEmpty())
            mains.emplace(browser, instances.tabHosts.first());
    }
    return mains;
}

} // namespace quorvane
