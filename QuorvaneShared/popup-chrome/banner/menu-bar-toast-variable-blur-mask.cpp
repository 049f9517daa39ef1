/*
 * Paints the blur band's mask by itself, without grabbing or blurring content. The mask image is
 * made once at construction; paint() stretches and clips it anew for the current size and corner
 * radius.
 */
#include "menu-bar-toast-variable-blur-mask.h"

#include "popup-chrome/banner/quorvane-variable-blur.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvane {

MenuBarToastVariableBlurMask::MenuBarToastVariableBlurMask(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_mask(QuorvaneVariableBlur::makeMask())
{
}

void MenuBarToastVariableBlurMask::setTopCornerRadius(double radius)
{
    if (m_topCornerRadius == radius)
        return;
    m_topCornerRadius = radius;
    Q_EMIT topCornerRadiusChanged();
    update();
}

void MenuBarToastVariableBlurMask::paint(QPainter *painter)
{
    // Rounded up so a fractional edge is still covered: 110.5 becomes 111.
    const QSize size(qCeil(width()), qCeil(height()));
    if (!size.isEmpty())
        painter->drawImage(QPointF(0, 0), bandMask(m_mask, size, m_topCornerRadius));
}

// Goes through the same steps as MenuBarToastBlurBand::bandMask(), so a change to the shape
// belongs in both.
QImage MenuBarToastVariableBlurMask::bandMask(const QImage &mask, QSize size, double topCornerRadius)
{
    QImage band(size, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    const double w = size.width();
    const double h = size.height();
    const double r = std::clamp(topCornerRadius, 0.0, std::min(w, h) / 2.0);
    QPainterPath shape(QPointF(0, h));
    shape.lineTo(0, r);
    shape.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    shape.lineTo(w - r, 0);
    shape.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
    shape.lineTo(w, h);
    shape.closeSubpath();
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before drawing, as a clip affects only what is painted after it; the corners keep the
    // transparent fill.
    painter.setClipPath(shape);
    painter.drawImage(QRectF(0, 0, w, h), mask);
    return band;
}

} // namespace quorvane
