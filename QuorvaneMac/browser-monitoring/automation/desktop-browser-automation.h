#pragma once

#include "browser-automation.h"

namespace quorvane {

/// The browser automation of the running app: this machine's processes, the X11 window manager's windows and the
/// browser programs on the search path. No transport reaches a browser on this platform yet, so every browser
/// shows as not running for automation.
[[nodiscard]] std::shared_ptr<BrowserAutomation> makeDesktopBrowserAutomation(
    const Clock &clock, std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled);

} // namespace quorvane
