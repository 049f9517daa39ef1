#pragma once

#include <QEasingCurve>
#include <QList>

namespace quorvane {

/// A one-segment Bézier timing curve as its numbers: the two control points, then the end point.
[[nodiscard]] inline QList<qreal> motionCurvePoints(const QEasingCurve &curve)
{
    QList<qreal> points;
    for (const QPointF &point : curve.toCubicSpline())
        points << point.x() << point.y();
    return points;
}

} // namespace quorvane
