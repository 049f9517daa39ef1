#pragma once

#include "foundation/process-environment.h"

#include <QString>

#include <optional>

namespace quorvane::GraphicsApiChoice {

/// What the display offers for drawing, as far as the app can tell without loading a graphics driver.
struct DisplayRendering {
    /// The Qt platform the application runs on ("xcb", "wayland", "offscreen", …).
    QString platformName;
    /// On X11: whether the X server offers direct rendering (DRI3 or DRI2); none when it could not be asked.
    std::optional<bool> hasX11DirectRendering;
    /// Whether the system has a graphics render node (/dev/dri/renderD*).
    bool hasRenderNode = false;
};

/// Whether the windows draw with Qt Quick's own software renderer instead of Qt's default, OpenGL.
///
/// Where OpenGL itself would rasterize on the CPU (an X server without direct rendering, Wayland without a render
/// node, or software rendering asked for), it brings nothing to a tray app's few small windows but its cost: the
/// software driver and its compiler (about 70 MB of code and data) stay loaded for the rest of the process's life
/// once the first window has drawn, and every window's first frame waits for its shaders to compile. The user's own
/// choice of a Qt Quick backend or graphics API holds.
[[nodiscard]] bool drawsInSoftware(const ProcessEnvironment &environment, const DisplayRendering &display);

/// What the running application's display offers; asks the X server when it runs on X11.
[[nodiscard]] DisplayRendering currentDisplayRendering();

} // namespace quorvane::GraphicsApiChoice
