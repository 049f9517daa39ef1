/*
 * Builds each curve as one cubic Bézier segment.
 */
#include "popup-motion-curves.h"

namespace quorvane {

QEasingCurve PopupMotionCurves::cubicBezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment starts at (0, 0) implicitly; its end must be (1, 1) for the spline to cover the
    // whole animation.
    curve.addCubicBezierSegment(first, second, QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve PopupMotionCurves::settle()
{
    return cubicBezier({0.23, 1.0}, {0.32, 1.0});
}

QEasingCurve PopupMotionCurves::easeOut()
{
    return cubicBezier({0.0, 0.0}, {0.58, 1.0});
}

} // namespace quorvane
