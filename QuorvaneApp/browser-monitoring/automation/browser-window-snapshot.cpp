/*
 * Turns the window list into the browsers on screen. One pass keeps the windows big and opaque
 * enough to matter; a second resolves each one's owner process to a browser and tests whether its
 * middle is covered. Both passes rely on the list running from front to back. Launch arguments
 * come through the shared eligibility cache, so repeated snapshots need not read them again.
 */
#include "browser-window-snapshot.h"

#include "browser-instances.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "browser-monitoring/browsers/browser-executable-names.h"
#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Smaller windows are toolbars, pop-ups or leftovers, not where the user reads.
constexpr double smallestVisibleSide = 80.0;

bool isVisible(const WindowListEntry &window)
{
    // A window without an alpha value counts as opaque, while one without bounds is left out, so
    // the code after this filter may dereference the bounds. A 300 by 60 window fails because 60
    // is below 80.
    return window.layer == 0 && (!window.alpha || *window.alpha > 0) && window.bounds
        && window.bounds->width() >= smallestVisibleSide && window.bounds->height() >= smallestVisibleSide;
}

// The right and bottom edges belong to the next window over, so a point there is not inside.
bool containsPoint(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

QString joinedIdentifiers(const QList<SupportedBrowser> &browsers)
{
    QStringList identifiers;
    for (const SupportedBrowser browser : browsers)
        identifiers.append(bundleIdentifier(browser));
    return identifiers.join(u',');
}

} // namespace

BrowserWindowSnapshot::BrowserWindowSnapshot(
    const WindowServer &windowServer, const RunningApplications &applications, BrowserProcessEligibilityCache &cache)
    : m_windowServer(windowServer)
    , m_applications(applications)
    , m_cache(cache)
{
}

VisibleBrowserWindows BrowserWindowSnapshot::visibleBrowserWindows() const
{
    const auto windows = m_windowServer.onScreenWindows();
    // The caller gets the same empty result as when no browser is on screen; only the log tells
    // the two apart.
    if (!windows) {
        logWarning(lcBrowserMonitoring(), "window snapshot failed: window list unavailable");
        return {};
    }
    QList<WindowListEntry> visible;
    for (const WindowListEntry &window : *windows) {
        // Windows of other programs stay in this list, because they too can cover a browser's
        // middle.
        if (isVisible(window))
            visible.append(window);
    }

    VisibleBrowserWindows snapshot;
    for (qsizetype index = 0; index < visible.size(); ++index) {
        const WindowListEntry &window = visible.at(index);
        if (!window.ownerProcessIdentifier)
            continue;
        const auto application = m_applications.application(*window.ownerProcessIdentifier);
        if (!application || m_applications.isTerminated(*application)
            || application->activationPolicy != ActivationPolicy::Regular)
            continue;
        const auto browser = browserForExecutableName(application->executableName);
        if (!browser)
            continue;
        const auto arguments = m_cache.launchArguments(*application);
        // Unreadable arguments leave the window out, since it cannot then be told from an
        // automation instance.
        if (!arguments || isAutomationInstance(*arguments))
            continue;
        if (!snapshot.browsers.contains(*browser))
            snapshot.browsers.append(*browser);
        const QPointF middle = window.bounds->center();
        // Only windows before this index are in front of it. With middle (400, 300), a front
        // window spanning x 400 to 1200 and y 0 to 600 covers it, but one spanning x 0 to 400 does
        // not.
        const bool isCovered = std::any_of(visible.cbegin(), visible.cbegin() + index,
            [&middle](const auto &front) { return containsPoint(*front.bounds, middle); });
        if (!isCovered && !snapshot.centerBrowsers.contains(*browser))
            snapshot.centerBrowsers.append(*browser);
    }
    logDebug(lcBrowserMonitoring(), "window snapshot",
        {{"rawCount", windows->size()}, {"visibleWindowCount", visible.size()},
            {"browsers", joinedIdentifiers(snapshot.browsers)},
            {"centerBrowsers", joinedIdentifiers(snapshot.centerBrowsers)}});
    return snapshot;
}

} // namespace quorvane
