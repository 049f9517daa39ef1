/*
 * Wires the Linux desktop services into one browser automation. The window server feeds the
 * process list as well as the automation, and the desktop entries are shared between the launcher
 * and the automation, so each pair works from the same object.
 */
#include "desktop-browser-automation.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

#include "browser-monitoring/permission/executable-browser-launcher.h"
#include "devtools/chromium-devtools-transport.h"
#include "running-applications/proc-running-applications.h"
#include "running-applications/x11-window-server.h"

#include <QStandardPaths>

namespace quorvane {

std::shared_ptr<BrowserAutomation> makeDesktopBrowserAutomation(const Clock &clock, Scheduler &scheduler,
    std::function<bool(const QString &)> isApplicationInstalled, const RunningApplicationsScope &scope)
{
    auto windowServer = std::make_shared<X11WindowServer>();
    std::shared_ptr<const RunningApplications> applications
        = std::make_shared<ProcRunningApplications>(*windowServer, clock);
    // Replaces the list before it is handed on, so the automation receives only the narrowed one.
    // The window server is not narrowed.
    if (scope)
        applications = scope(std::move(applications));
    const auto entries = std::make_shared<BrowserDesktopEntries>(BrowserDesktopEntries::Folders::standard());
    return std::make_shared<BrowserAutomation>(
        BrowserAutomationServices {.transport = std::make_shared<ChromiumDevToolsTransport>(scheduler, clock),
            .windowServer = std::move(windowServer),
            .applications = std::move(applications),
            .isApplicationInstalled = std::move(isApplicationInstalled),
            .launcher
            = std::make_shared<ExecutableBrowserLauncher>(ExecutableBrowserLauncher::Programs::system(), entries),
            .installedProgramName =
                [](SupportedBrowser browser) {
                    // The order of the names decides: if the first is not on the search path but
                    // the second is, the second is returned, as a bare name and not a path.
                    for (const QString &name : browserExecutableNames(browser)) {
                        if (!QStandardPaths::findExecutable(name).isEmpty())
                            return name;
                    }
                    // An empty name means that none of the browser's programs was found.
                    return QString();
                },
            .desktopEntries = entries},
        clock);
}

} // namespace quorvane
