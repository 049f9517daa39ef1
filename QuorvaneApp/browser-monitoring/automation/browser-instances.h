#pragma once

#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-process-eligibility-cache.h"
#include "running-applications/running-applications.h"

#include <QList>
#include <QStringList>

#include <map>
#include <optional>

namespace quorvane {

/// Whether the arguments mark an instance driven by automation or running headless.
[[nodiscard]] bool isAutomationInstance(const QStringList &arguments);
/// Whether a process with these arguments hosts tabs: never a browser subprocess ("--type="); a regular process
/// always; a background one only when it runs headless in the modes that keep tabs.
[[nodiscard]] bool isTabHostProcess(const QStringList &arguments, bool isRegular);

/// Which running processes of a browser count: the one interactive instance, and all instances that host tabs.
class BrowserInstances {
public:
    BrowserInstances(const RunningApplications &applications, BrowserProcessEligibilityCache &cache);

    /// The instance the user works in: regular, readable, not automated and not a subprocess; the frontmost such
    /// one, else the one with the lowest process id.
    [[nodiscard]] std::optional<RunningApplication> interactiveBrowserInstance(SupportedBrowser browser) const;
    /// Every live instance whose tabs are scanned and enforced, in ascending process id order. Automated regular
    /// instances are among them.
    [[nodiscard]] QList<RunningApplication> tabHostBrowserInstances(SupportedBrowser browser) const;
    /// For each of `browsers` that runs, the instance that stands for it: the interactive one, else its first tab
    /// host. One listing of the processes serves them all, where asking browser by browser takes one each.
    [[nodiscard]] std::map<SupportedBrowser, RunningApplication> mainBrowserInstances(
        const QList<SupportedBrowser> &browsers) const;

private:
    /// The instances of each of `browsers` that count, from one listing of their programs' processes.
    struct CountedInstances {
        /// In ascending process id order, as are the tab hosts.
        QList<RunningApplication> interactive;
        QList<RunningApplication> tabHosts;
    };
    [[nodiscard]] std::map<SupportedBrowser, CountedInstances> countedInstances(
        const QList<SupportedBrowser> &browsers) const;
    /// The frontmost of `candidates`, else the one with the lowest process id; none without candidates.
    [[nodiscard]] std::optional<RunningApplication> preferredInteractiveInstance(
        const QList<RunningApplication> &candidates) const;

    const RunningApplications &m_applications;
    BrowserProcessEligibilityCache &m_cache;
};

} // namespace quorvane
