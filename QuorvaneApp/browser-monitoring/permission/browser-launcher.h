#pragma once

#include "browser-monitoring/browsers/supported-browser.h"
#include "running-applications/running-application.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quorvane {

/// A program and the arguments to start it with, never read by a shell.
struct BrowserCommand {
    QString program;
    QStringList arguments;
    /// Variables set on top of the app's own environment, as "NAME=value".
    QStringList environment {};

    friend bool operator==(const BrowserCommand &, const BrowserCommand &) = default;
};

/// Starts a browser so that the app can ask it for automation access, and restarts one the user already runs
/// without it.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    /// Starts the browser in the background, detached from the app, without bringing it forward. The started
    /// process's id, or none when the browser could not be started.
    [[nodiscard]] virtual std::optional<qint32> launch(SupportedBrowser browser) = 0;
    /// Asks the browser's main process to quit the way a desktop does at logout, which lets the browser save its
    /// windows to restore them at its next start. False when the request could not be delivered.
    [[nodiscard]] virtual bool requestQuit(const RunningApplication &application) = 0;
    /// Starts the browser again, detached, from the launch arguments (the program first) and the environment
    /// ("NAME=value") of its earlier main process, with DevTools reachable and its last session restored. The
    /// started process's id, or none when those arguments name no program of the browser or it could not be started.
    [[nodiscard]] virtual std::optional<qint32> relaunch(
        SupportedBrowser browser, const QStringList &launchArguments, const QStringList &launchEnvironment)
        = 0;
};

} // namespace quorvane
