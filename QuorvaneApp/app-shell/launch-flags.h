#pragma once

#include <QStringList>

namespace quorvane {

/// What the launch's arguments (the executable's path first) decide for the services the shell makes. The shell
/// reads them here, once, and hands each service its value; no service looks through the arguments itself.
struct LaunchFlags {
    /// "--keep-menu-bar-popup-open": the popup stays open on outside clicks and when the application stops being
    /// active, so that it can be inspected.
    bool keepsPopupOpenForDebug = false;
    /// False when any argument, the executable's path included, begins "--preview" or "--e2e": a preview or a
    /// scripted scenario sends no telemetry and is never recorded as the first observed launch.
    bool isObservedLaunch = true;
    /// The signed-in preview with "--preview-menu-bar-toasts": the popup cycles its sample toasts.
    bool cyclesPreviewToasts = false;

    [[nodiscard]] static LaunchFlags read(const QStringList &arguments);

    friend bool operator==(const LaunchFlags &, const LaunchFlags &) = default;
};

} // namespace quorvane
