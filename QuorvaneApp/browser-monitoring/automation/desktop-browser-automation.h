#pragma once

#include "browser-automation.h"

#include "foundation/scheduler.h"

namespace quorvane {

/// The browser automation of the running app: this machine's processes, the X11 window manager's windows, the
/// browser programs on the search path, and Chromium-family browsers driven through their DevTools endpoint on
/// loopback. `clock` and `scheduler` must outlive the automation.
[[nodiscard]] std::shared_ptr<BrowserAutomation> makeDesktopBrowserAutomation(const Clock &clock, Scheduler &scheduler,
    std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled);

} // namespace quorvane
