/*
 * Paints a rounded rectangle in up to three layers: fill, diagonal gradient, outline. The property
 * setters all raise lookChanged, which schedules a repaint, and paint() then builds its paths from
 * the current radii through roundedPath(). That function is static and needs no item, so other
 * painting code can share the same shape.
 */
#include "onboarding/mac-onboarding-surface.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quorvane {

MacOnboardingSurface::MacOnboardingSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The MEMBER properties only store the value and signal; without this connection a changed
    // colour or radius would not show until something else caused a repaint.
    connect(this, &MacOnboardingSurface::lookChanged, this, [this] { update(); });
}

QPainterPath MacOnboardingSurface::roundedPath(
    const QRectF &bounds, double topLeft, double topRight, double bottomRight, double bottomLeft)
{
    // Keeps neighbouring corners from overlapping: bounds of 100 by 40 give a limit of 20, so a
    // radius of 30 becomes 20 and a negative one 0.
    const double limit = std::min(bounds.width(), bounds.height()) / 2.0;
    const auto clamp = [limit](double radius) { return std::clamp(radius, 0.0, limit); };
    const double tl = clamp(topLeft);
    const double tr = clamp(topRight);
    const double br = clamp(bottomRight);
    const double bl = clamp(bottomLeft);
    QPainterPath path;
    path.moveTo(bounds.left() + tl, bounds.top());
    path.lineTo(bounds.right() - tr, bounds.top());
    // Qt measures angles counterclockwise from three o'clock, so 90 is the top of the corner's
    // circle and a sweep of -90 runs clockwise. The box is twice the radius wide because it holds
    // the whole circle.
    path.arcTo(QRectF(bounds.right() - 2 * tr, bounds.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(bounds.right(), bounds.bottom() - br);
    path.arcTo(QRectF(bounds.right() - 2 * br, bounds.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(bounds.left() + bl, bounds.bottom());
    path.arcTo(QRectF(bounds.left(), bounds.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(bounds.left(), bounds.top() + tl);
    path.arcTo(QRectF(bounds.left(), bounds.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void MacOnboardingSurface::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape
        = roundedPath(bounds, m_topLeftRadius, m_topRightRadius, m_bottomRightRadius, m_bottomLeftRadius);
    painter->fillPath(shape, m_fillColor);
    // One visible end is enough to draw the gradient; with both clear it would add nothing.
    if (m_gradientStart.alpha() > 0 || m_gradientEnd.alpha() > 0) {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setColorAt(0.0, m_gradientStart);
        gradient.setColorAt(0.5, Qt::transparent);
        gradient.setColorAt(1.0, m_gradientEnd);
        painter->fillPath(shape, gradient);
    }
    if (m_strokeColor.alpha() > 0) {
        // Inside the edge: the outline never enlarges the shape.
        const QRectF inner = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        // The pen straddles its path, so a width of 1 on a path inset by 0.5 has its outer edge on
        // the bounds.
        painter->setPen(QPen(m_strokeColor, 1.0));
        painter->setBrush(Qt::NoBrush);
        // Radii shrink with the inset to keep the corners concentric: 12 becomes 11.5, and 0
        // becomes -0.5, which roundedPath() raises to 0.
        painter->drawPath(roundedPath(
            inner, m_topLeftRadius - 0.5, m_topRightRadius - 0.5, m_bottomRightRadius - 0.5, m_bottomLeftRadius - 0.5));
    }
}

} // namespace quorvane
