#pragma once

#include <QEasingCurve>
#include <QPointF>

namespace quorvane {

/// The timing curves of the popup's motion, as easing curves that QML animations take whole.
namespace PopupMotionCurves {

/// From (0, 0) to (1, 1) through the two control points.
[[nodiscard]] QEasingCurve cubicBezier(QPointF first, QPointF second);
/// Clearing and leaving: control points (0.23, 1) and (0.32, 1), fast out of the gate and a long soft landing.
[[nodiscard]] QEasingCurve settle();
/// The plain ease-out, control points (0, 0) and (0.58, 1).
[[nodiscard]] QEasingCurve easeOut();

} // namespace PopupMotionCurves

} // namespace quorvane
