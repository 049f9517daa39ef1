#pragma once

#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-process-eligibility-cache.h"
#include "running-applications/running-applications.h"
#include "running-applications/window-server.h"

#include <QList>

namespace quorvane {

/// The supported browsers with windows on screen, each once, in order of first appearance from the front window
/// backwards.
struct VisibleBrowserWindows {
    QList<SupportedBrowser> browsers;
    /// Those with a window whose middle point no window in front of it covers.
    QList<SupportedBrowser> centerBrowsers;

    friend bool operator==(const VisibleBrowserWindows &, const VisibleBrowserWindows &) = default;
};

/// Which interactive browsers the user can see, from the window server's list of windows.
class BrowserWindowSnapshot {
public:
    BrowserWindowSnapshot(const WindowServer &windowServer, const RunningApplications &applications,
        BrowserProcessEligibilityCache &cache);

    [[nodiscard]] VisibleBrowserWindows visibleBrowserWindows() const;

private:
    const WindowServer &m_windowServer;
    const RunningApplications &m_applications;
    BrowserProcessEligibilityCache &m_cache;
};

} // namespace quorvane
