/*
 * Paints an arrow as polylines cut to a share of their total length, so animating one number makes
 * it draw itself. On each repaint, paint() builds the path for the item's current size with
 * outline(), passes it through trimmed() and strokes the pieces that come back.
 */
#include "onboarding/mac-onboarding-doodle-arrow.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

namespace quorvane {

MacOnboardingDoodleArrow::MacOnboardingDoodleArrow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The MEMBER properties write their field and emit the signal but request no repaint, so
    // drawing the new look depends on this connection.
    connect(this, &MacOnboardingDoodleArrow::lookChanged, this, [this] { update(); });
}

QPainterPath MacOnboardingDoodleArrow::outline(const QRectF &rect)
{
    const double w = rect.width();
    const double h = rect.height();
    QPainterPath path;
    path.moveTo(rect.left() + 3, rect.bottom() - 4);
    // The shaft's control points are fractions of the size from the origin, not from the rectangle's corner.
    path.cubicTo(QPointF(0.38 * w, 0.9 * h), QPointF(0.7 * w, 0.12 * h), QPointF(rect.right() - 5, rect.top() + 5));
    path.moveTo(rect.right() - 20, rect.top() + 5);
    // Both barbs meet at the shaft's end point, 5 in from the right and 5 down from the top;
    // moving the tip means changing all three curves.
    path.quadTo(QPointF(rect.right() - 11, rect.top() + 3), QPointF(rect.right() - 5, rect.top() + 5));
    path.quadTo(QPointF(rect.right() - 4, rect.top() + 11), QPointF(rect.right() - 7, rect.top() + 20));
    return path;
}

// One length budget is spent across the subpaths in order. With subpaths 80 and 20 long and a
// fraction of 0.9, the budget is 90: the first stays whole and the second is cut after 10.
QList<QPolygonF> MacOnboardingDoodleArrow::trimmed(const QPainterPath &path, double fraction)
{
    // Each subpath flattened to a polyline; the cut falls inside the segment where the length runs out.
    QList<QPolygonF> lines;
    // Subpaths stay separate here, so the jump from the shaft to the head is neither measured nor
    // drawn.
    const QList<QPolygonF> flattened = path.toSubpathPolygons();
    double total = 0.0;
    for (const QPolygonF &line : flattened)
        for (qsizetype i = 1; i < line.size(); ++i)
            total += QLineF(line.at(i - 1), line.at(i)).length();
    double left = std::clamp(fraction, 0.0, 1.0) * total;
    for (const QPolygonF &line : flattened) {
        if (left <= 0.0 || line.isEmpty())
            break;
        QPolygonF part {line.first()};
        for (qsizetype i = 1; i < line.size() && left > 0.0; ++i) {
            const QLineF segment(line.at(i - 1), line.at(i));
            if (segment.length() <= left) {
                part.append(line.at(i));
                left -= segment.length();
            } else {
                // With 3 left of a segment 12 long, the cut is at pointAt(0.25). The segment is
                // longer than the positive remainder here, so the division is never by zero.
                part.append(segment.pointAt(left / segment.length()));
                left = 0.0;
            }
        }
        if (part.size() > 1)
            lines.append(part);
    }
    return lines;
}

void MacOnboardingDoodleArrow::paint(QPainter *painter)
{
    if (m_trimEnd <= 0.0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    for (const QPolygonF &line : trimmed(outline(QRectF(0, 0, width(), height())), m_trimEnd))
        painter->drawPolyline(line);
}

} // namespace quorvane
