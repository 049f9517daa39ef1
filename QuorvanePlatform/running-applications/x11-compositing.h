#pragma once

#include <QByteArray>

#include <optional>

namespace quorvane::X11Compositing {

/// Whether a compositing manager runs on the X11 screen (it owns the "_NET_WM_CM_S<screen>" selection). Without
/// one the X server shows a window's transparent pixels as black, so a rounded window's corners turn into black
/// squares. None without a display to ask. An empty display name means the display of the environment.
[[nodiscard]] std::optional<bool> hasCompositingManager(const QByteArray &displayName = {});

} // namespace quorvane::X11Compositing
