/*
 * Paints a blurred rounded rectangle with the card's own area cut out of it. Each setter skips an
 * unchanged value, otherwise emits the one change signal the properties share and schedules a
 * repaint. paint() then hands the current values to the static render(), which draws the shape,
 * blurs it and clears the card.
 */
#include "menu-bar-popup-tray-shadow.h"

#include "popup-chrome/view-image-blur.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvane {

MenuBarPopupTrayShadow::MenuBarPopupTrayShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MenuBarPopupTrayShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT shapeChanged();
    update();
}

void MenuBarPopupTrayShadow::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    Q_EMIT shapeChanged();
    update();
}

void MenuBarPopupTrayShadow::setDrop(double drop)
{
    if (m_drop == drop)
        return;
    m_drop = drop;
    Q_EMIT shapeChanged();
    update();
}

void MenuBarPopupTrayShadow::setBlurRadius(double radius)
{
    // The negated comparison refuses NaN as well as negative radii.
    if (m_blurRadius == radius || !(radius >= 0.0))
        return;
    m_blurRadius = radius;
    Q_EMIT shapeChanged();
    update();
}

double MenuBarPopupTrayShadow::extent() const
{
    return ViewImageBlur::reach(m_blurRadius);
}

void MenuBarPopupTrayShadow::paint(QPainter *painter)
{
    // Rounding up covers a fractional size whole: a width of 100.2 gets 101 pixels.
    const QSize size(qCeil(width()), qCeil(height()));
    if (size.isEmpty())
        return;
    painter->drawImage(QPointF(0, 0), render(size, extent(), m_cornerRadius, m_blurRadius, m_drop, m_color));
}

QImage MenuBarPopupTrayShadow::render(
    QSize size, double extent, double cornerRadius, double blurRadius, double drop, const QColor &color)
{
    QPainterPath card;
    card.addRoundedRect(
        QRectF(QPointF(0, 0), QSizeF(size)).adjusted(extent, extent, -extent, -extent), cornerRadius, cornerRadius);
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur reads the image.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(card, color);
    }
    QImage image = ViewImageBlur::blurred(shape, blurRadius);
    // The card is translucent: its shadow falls around it, not through it.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // The item sits `drop` lower than the card, so the hole moves up: with extent 40 and drop 10
    // it starts at y 30. Clear mode ignores the black; only the path's coverage counts.
    painter.fillPath(card.translated(0, -drop), Qt::black);
    return image;
}

} // namespace quorvane
