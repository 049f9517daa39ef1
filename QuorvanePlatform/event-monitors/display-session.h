#pragma once

namespace quorvane::DisplaySession {

/// Whether the user's session runs on a Wayland compositor, whether this process draws through Wayland itself or
/// as an X11 client of Xwayland. An X11 client there sees neither the presses nor the focus of Wayland windows.
[[nodiscard]] bool isWayland();

} // namespace quorvane::DisplaySession
