#pragma once

#include <QByteArray>

#include <optional>

namespace quorvane::X11DirectRendering {

/// Whether the X server lets its clients draw with the graphics hardware themselves: it offers the DRI3 or the DRI2
/// extension. Without either, OpenGL on that display runs on the CPU in a software rasterizer. None without a
/// display to ask. An empty display name means the display of the environment.
[[nodiscard]] std::optional<bool> isAvailable(const QByteArray &displayName = {});

} // namespace quorvane::X11DirectRendering
