#pragma once

#include "foundation/process-environment.h"

#include <QByteArray>

#include <optional>

namespace quorvane::DisplayPlatformChoice {

/// The Qt platforms the app asks for, in order, where it chooses itself; none leaves the choice to Qt (the user's
/// own QT_QPA_PLATFORM, a desktop without Wayland, a Wayland session without Xwayland).
///
/// On a Wayland desktop with Xwayland the app draws through X11 first: GNOME 43 and Plasma 5.27 let a Wayland
/// client neither place its windows nor keep one above the others, and the popup must open beside the tray and
/// stay over the browser; Xwayland places the popup and the floating item, stacks them on top, opens the item's menu
/// beside it, and still tells of Wayland windows taking the keyboard. Native Wayland stays the fallback.
[[nodiscard]] std::optional<QByteArray> preferredPlatforms(const ProcessEnvironment &environment);

} // namespace quorvane::DisplayPlatformChoice
