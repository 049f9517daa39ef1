#pragma once

#include "browser-desktop-entries.h"
#include "browser-launcher.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvane {

/// Starts the first of the browser's program names found on the search path, with DevTools reachable on the
/// loopback address only, on a port the browser picks and writes into its profile folder ("DevToolsActivePort").
///
/// Why a port and not a pipe: a pipe ("--remote-debugging-pipe") would let only this app drive the browser, but it
/// exists only while the browser runs as our child. The browser started here must outlive the app (the user keeps
/// browsing after quitting it, and enforcement resumes when the app starts again), and a browser the user starts
/// can never offer a pipe, so a pipe would end monitoring at our next restart. The port is bound to 127.0.0.1 by
/// the browser itself, never to another address, and as an ephemeral port it is published only inside the user's
/// profile folder; any local process may still connect to it, which is the exposure of every browser the user
/// starts with "--remote-debugging-port". Nothing else is passed: no program or argument ever comes from outside.
///
/// A restart reuses what the user's own browser process was started with (the running-applications layer lists
/// only processes of this user): its program, which must be one of the browser's program names, and its switches,
/// so that the same profile and options come back. The program is started directly, never through a shell, so no
/// argument is ever read as a command. Addresses given as plain arguments are left out: the restored session
/// brings those tabs back already.
///
/// A browser started through its distribution's launcher script (Debian's /usr/bin/chromium) runs as the program
/// the script starts, and the script's work is gone from its command line: the name of the desktop entry the
/// windows belong to ("CHROME_DESKTOP", by which desktops match them to their menu entry and icon), the settings
/// it reads from its own folder. The browser keeps the script's path in its environment ("CHROME_WRAPPER") and
/// starts itself through it when it restarts on its own; a restart from here does the same when that path is one
/// of the browser's program names, and carries the variables that tell which entry the browser is. Chromium
/// overwrites what the kernel shows of its environment with its title, though; then a restart goes through the
/// program of the browser's menu entry when that is a script that starts the program the browser runs as.
class ExecutableBrowserLauncher final : public BrowserLauncher {
public:
    using Command = BrowserCommand;

    /// How programs are found and started. The default looks on the search path and starts them detached.
    struct Programs {
        /// The full path of the program with that name; empty when there is none.
        std::function<QString(const QString &name)> findExecutable;
        /// Starts the program detached, with `environment` ("NAME=value") set on top of the app's own; its process
        /// id, or none when it could not be started.
        std::function<std::optional<qint64>(
            const QString &program, const QStringList &arguments, const QStringList &environment)>
            startDetached;
        /// Sends the process the signal that asks it to quit; false when it could not be sent.
        std::function<bool(qint32 processIdentifier)> sendQuitSignal;

        [[nodiscard]] static Programs system();
    };

    ExecutableBrowserLauncher();
    /// With `entries`, a browser that does not run starts as its desktop entry with access starts it, the way the
    /// desktop's menu does (the user's default profile and the entry's own switches).
    explicit ExecutableBrowserLauncher(Programs programs, std::shared_ptr<const BrowserDesktopEntries> entries = {});

    /// The arguments every browser is started with.
    [[nodiscard]] static QStringList launchArguments();

    /// How a browser that ran with `launchArguments` and `launchEnvironment` is started again with DevTools
    /// reachable and its last session restored; none when they name no program of the browser (`findExecutable`
    /// resolves a bare program name, and returns an absolute path only when it names an executable file).
    [[nodiscard]] static std::optional<Command> relaunchCommand(SupportedBrowser browser,
        const QStringList &launchArguments, const QStringList &launchEnvironment,
        const std::function<QString(const QString &name)> &findExecutable);

    [[nodiscard]] std::optional<qint32> launch(SupportedBrowser browser) override;
    [[nodiscard]] bool requestQuit(const RunningApplication &application) override;
    [[nodiscard]] std::optional<qint32> relaunch(
        SupportedBrowser browser, const QStringList &launchArguments, const QStringList &launchEnvironment) override;

private:
    [[nodiscard]] static std::optional<qint32> processIdentifier(std::optional<qint64> started);

    /// The command of the browser's desktop entry with access; none without entries or a readable entry.
    [[nodiscard]] std::optional<Command> entryCommand(SupportedBrowser browser) const;

    Programs m_programs;
    std::shared_ptr<const BrowserDesktopEntries> m_entries;
};

} // namespace quorvane
