/*
 * Paints one round-capped arc and keeps it in step with its properties. The setters share one
 * pattern: an equal value returns early, while a new one is stored, schedules a repaint and emits
 * strokeChanged. Painting happens later, when the scene graph asks for it, and reads the stored
 * fields.
 */
#include "home/menu-bar-daily-home-arc-stroke.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace quorvane {

MenuBarDailyHomeArcStroke::MenuBarDailyHomeArcStroke(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MenuBarDailyHomeArcStroke::changeStroke(double &field, double value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT strokeChanged();
}

void MenuBarDailyHomeArcStroke::setDiameter(double diameter)
{
    changeStroke(m_diameter, diameter);
}

void MenuBarDailyHomeArcStroke::setSweep(double sweep)
{
    changeStroke(m_sweep, sweep);
}

void MenuBarDailyHomeArcStroke::setLineWidth(double width)
{
    changeStroke(m_lineWidth, width);
}

void MenuBarDailyHomeArcStroke::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT strokeChanged();
}

void MenuBarDailyHomeArcStroke::paint(QPainter *painter)
{
    if (m_sweep <= 0 || m_diameter <= 0 || m_color.alpha() == 0)
        return;
    // The circle is centred in the item: an item 100 wide with a diameter of 80 puts the left edge
    // at 50 - 40 = 10. The pen straddles this circle, so half the line width falls outside it.
    const QRectF circle(width() / 2 - m_diameter / 2, height() / 2 - m_diameter / 2, m_diameter, m_diameter);
    // The painter counts angles anticlockwise; the ring runs clockwise on screen.
    QPainterPath arc;
    arc.arcMoveTo(circle, -startAngle);
    arc.arcTo(circle, -startAngle, -m_sweep);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(arc, QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
}

} // namespace quorvane
