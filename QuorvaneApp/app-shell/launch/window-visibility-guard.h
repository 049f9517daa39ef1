#pragma once

#include <QList>
#include <QRectF>
#include <Qt>

#include <optional>

class QWindow;

namespace quorvane {

/// Keeps the application's windows reachable: a window of which too little lies on the screens is moved to the
/// middle of a screen and resized to fit it. Frames are in screen coordinates and points.
namespace WindowVisibilityGuard {

/// Whether windows of this kind are kept on the screens: ordinary windows and dialogs. Menus, tooltips and other
/// transient windows are placed by whoever shows them, and are small enough that the guard would blow them up to a
/// window's size.
[[nodiscard]] bool guardsWindowsOfType(Qt::WindowType type);

/// Moves and resizes `window` when `correctedFrame` asks for it; leaves it alone otherwise. Main thread only.
void ensureVisible(QWindow *window);

/// The frame to give a window, or none when enough of it can be reached. `visibleFrames` are the screens' usable
/// areas in the platform's order of screens.
[[nodiscard]] std::optional<QRectF> correctedFrame(
    const QList<QRectF> &visibleFrames, const QRectF &windowFrame, double preferredWidth, double preferredHeight);

/// The visible frame of the screen to move the window to, or none when at least 14,400 square points of it lie
/// within the screens' visible frames inset by 48 points.
[[nodiscard]] std::optional<QRectF> targetScreenFrame(const QList<QRectF> &visibleFrames, const QRectF &windowFrame);

} // namespace WindowVisibilityGuard

} // namespace quorvane
