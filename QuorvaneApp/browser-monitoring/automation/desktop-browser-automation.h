#pragma once

#include "browser-automation.h"

#include "foundation/scheduler.h"

namespace quorvane {

/// Narrows the machine's processes to those the browser handling may see and act on.
using RunningApplicationsScope
    = std::function<std::shared_ptr<const RunningApplications>(std::shared_ptr<const RunningApplications> machine)>;

/// The browser automation of the running app: this machine's processes, the X11 window manager's windows, the
/// browser programs on the search path, and Chromium-family browsers driven through their DevTools endpoint on
/// loopback. `clock` and `scheduler` must outlive the automation. Without a `scope`, every process of the user is
/// seen, so that every profile of every browser is enforced.
[[nodiscard]] std::shared_ptr<BrowserAutomation> makeDesktopBrowserAutomation(const Clock &clock, Scheduler &scheduler,
    std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled,
    const RunningApplicationsScope &scope = {});

} // namespace quorvane
