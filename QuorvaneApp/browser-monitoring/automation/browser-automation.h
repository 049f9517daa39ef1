#pragma once

#include "browser-apple-event-client.h"
#include "browser-automation-error.h"
#include "browser-instances.h"
#include "browser-permission-probe-result.h"
#include "browser-permission-probe.h"
#include "browser-process-eligibility-cache.h"
#include "browser-window-snapshot.h"

#include "apple-events/apple-event-transport.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-monitoring/permission/browser-desktop-entries.h"
#include "browser-monitoring/permission/browser-launcher.h"
#include "browser-monitoring/tabs/browser-tab-row.h"
#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "running-applications/running-applications.h"
#include "running-applications/window-server.h"

#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

/// An instance of a browser whose tab listing failed.
struct BrowserInstanceFailure {
    qint32 processIdentifier = 0;
    BrowserAutomationError error;
};

/// The tabs of all instances of one browser, instance by instance in ascending process id order, and the instances
/// whose listing failed.
struct BrowserTabScan {
    QList<BrowserTabRow> tabs;
    QList<BrowserInstanceFailure> failures;
};

/// A tab that was pointed at a new URL.
struct BrowserRedirectOutcome {
    BrowserTabAddress redirected;

    friend bool operator==(const BrowserRedirectOutcome &, const BrowserRedirectOutcome &) = default;
};

/// The platform services browser automation works through. Each is shared so that it outlives every operation
/// started on it.
struct BrowserAutomationServices {
    std::shared_ptr<AppleEventTransport> transport;
    std::shared_ptr<WindowServer> windowServer;
    std::shared_ptr<const RunningApplications> applications;
    /// Whether an application with the bundle identifier is installed.
    std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled;
    std::shared_ptr<BrowserLauncher> launcher;
    /// The program name under which the browser is installed, empty when it is not. Without it, a browser that
    /// does not run is named by its short name.
    std::function<QString(SupportedBrowser browser)> installedProgramName {};
    /// The per-user desktop entries that start browsers with access; none leaves every entry alone.
    std::shared_ptr<const BrowserDesktopEntries> desktopEntries {};
};

/// The one way the app reads and changes browser tabs. Every operation picks the browser process, makes a fresh
/// client with a fresh deadline for it and awaits the browser's answers without blocking the main thread, so other
/// work runs while a browser is slow. Keeps no state that a failure could change. Main thread only.
class BrowserAutomation final {
public:
    /// The deadline of every read, scan and redirect of one browser instance.
    static constexpr TimeInterval appleEventTimeoutSeconds = 2.0;
    /// How long the browsers have to say whether one of their windows has the keyboard: the monitoring tick waits
    /// for it.
    static constexpr TimeInterval focusQueryTimeoutSeconds = 0.5;
    /// The deadline of an access request, which waits for the user's answer to a consent prompt.
    static constexpr TimeInterval accessRequestTimeoutSeconds = 60.0;

    /// `clock` must outlive the automation and every operation started on it.
    BrowserAutomation(BrowserAutomationServices services, const Clock &clock);

    /// The URL of the front tab of the browser's interactive instance, web or not; none when that instance has no
    /// window, or when the browser is frontmost through an instance that may not be read. Throws
    /// `BrowserAutomationError`.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> frontTabURL(SupportedBrowser browser, CancellationToken token);
    /// Never fails: an instance whose listing failed is reported among the failures and the others still count. An
    /// instance that offers no way in (-1744) is left out once another one was read.
    [[nodiscard]] QCoro::Task<BrowserTabScan> scanTabs(SupportedBrowser browser, CancellationToken token);
    /// Sends the browser a harmless event, which makes the user decide on automation when they have not yet.
    /// Never fails: every outcome becomes a result.
    [[nodiscard]] QCoro::Task<BrowserPermissionProbeResult> requestAutomationAccess(
        SupportedBrowser browser, CancellationToken token);
    /// Points the row's tab at `url` when it still shows the row's URL; `activatesBrowser` then brings an
    /// interactive instance forward. Throws `BrowserAutomationError`.
    [[nodiscard]] QCoro::Task<BrowserRedirectOutcome> redirect(
        BrowserTabRow row, QUrl url, SupportedBrowser browser, bool activatesBrowser, CancellationToken token);

    /// Where the window server cannot tell which window is in front (Wayland), the first of `candidates` whose
    /// interactive instance says one of its windows has the keyboard; none when none does, none could tell in time,
    /// or the window server can tell. Never fails.
    [[nodiscard]] QCoro::Task<std::optional<SupportedBrowser>> focusedBrowser(
        QList<SupportedBrowser> candidates, CancellationToken token);
    /// The application, when it is a live tab host of the browser.
    [[nodiscard]] std::optional<RunningApplication> liveInstance(
        const RunningApplication &application, SupportedBrowser browser);

    /// The frontmost application's bundle identifier: a supported browser's for its programs, else the program's
    /// own name; none without a frontmost application.
    [[nodiscard]] std::optional<QString> frontmostBundleIdentifier() const;
    /// The name the user knows the browser by: after the program of its running instance, else of its installed
    /// program ("Chromium" for Debian's), else its short name.
    [[nodiscard]] QString displayName(SupportedBrowser browser) const;
    /// Whether the application is live, regular, readable and not automated: an instance the user works in.
    [[nodiscard]] bool isInteractive(const RunningApplication &application);
    /// The running applications, live or not, with the browser's program names.
    [[nodiscard]] QList<RunningApplication> runningApplications(SupportedBrowser browser) const;

    [[nodiscard]] const RunningApplications &applications() const { return *m_services.applications; }
    [[nodiscard]] std::shared_ptr<const RunningApplications> applicationsShared() const
    {
        return m_services.applications;
    }
    [[nodiscard]] std::shared_ptr<WindowServer> windowServerShared() const { return m_services.windowServer; }
    [[nodiscard]] std::shared_ptr<BrowserLauncher> launcherShared() const { return m_services.launcher; }
    [[nodiscard]] WindowServer &windowServer() const { return *m_services.windowServer; }
    [[nodiscard]] BrowserLauncher &launcher() const { return *m_services.launcher; }
    /// None where no entries are kept.
    [[nodiscard]] const BrowserDesktopEntries *desktopEntries() const { return m_services.desktopEntries.get(); }
    [[nodiscard]] const BrowserInstances &instances() const { return m_instances; }
    [[nodiscard]] const BrowserPermissionProbe &permissionProbe() const { return m_probe; }
    [[nodiscard]] VisibleBrowserWindows visibleBrowserWindows() const
    {
        return m_windowSnapshot.visibleBrowserWindows();
    }

private:
    BrowserAutomationServices m_services;
    const Clock &m_clock;
    BrowserProcessEligibilityCache m_cache;
    BrowserInstances m_instances;
    BrowserWindowSnapshot m_windowSnapshot;
    BrowserPermissionProbe m_probe;
    // Kept across scans, which find mostly the URLs of the last one.
    std::shared_ptr<ParsedTabURLs> m_parsedTabURLs = std::make_shared<ParsedTabURLs>();
};

} // namespace quorvane
