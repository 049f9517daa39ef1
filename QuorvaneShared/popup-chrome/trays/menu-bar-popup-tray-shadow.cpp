#include "menu-bar-popup-tray-shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace quorvane {

namespace {

/// One running-sum box blur of `radius` along rows (`stride` 1) or columns (`stride` the width).
void boxBlur(std::vector<float> &values, int count, int lines, int step, int lineStep, int radius)
{
    std::vector<float> line(static_cast<std::size_t>(count));
    const float width = float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const int base = l * lineStep;
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = values[std::size_t(base + i * step)];
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < count) ? line[std::size_t(i)] : 0.0f;
        for (int i = 0; i < count; ++i) {
            values[std::size_t(base + i * step)] = sum / width;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < count ? line[std::size_t(entering)] : 0.0f)
                - (leaving >= 0 ? line[std::size_t(leaving)] : 0.0f);
        }
    }
}

} // namespace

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
    if (m_blurRadius == radius || !(radius >= 0.0))
        return;
    m_blurRadius = radius;
    Q_EMIT shapeChanged();
    update();
}

double MenuBarPopupTrayShadow::extent() const
{
    // Three deviations hold all but a trace of a Gaussian.
    return std::ceil(1.5 * m_blurRadius);
}

void MenuBarPopupTrayShadow::paint(QPainter *painter)
{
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
    QImage shape(size, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(card, Qt::black);
    }
    const int w = size.width();
    const int h = size.height();
    std::vector<float> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *row = shape.constScanLine(y);
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y * w + x)] = float(row[x]) / 255.0f;
    }
    // Three box blurs of this width come close to a Gaussian of the deviation.
    const double deviation = blurRadius / 2.0;
    const int boxRadius = std::max(0, int(std::lround((std::sqrt(4.0 * deviation * deviation + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3 && boxRadius > 0; ++pass) {
        boxBlur(alpha, w, h, 1, w, boxRadius);
        boxBlur(alpha, h, w, w, 1, boxRadius);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double a = std::clamp(double(alpha[std::size_t(y * w + x)]), 0.0, 1.0) * color.alphaF();
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(a * 255.0))));
        }
    }
    // The card is translucent: its shadow falls around it, not through it.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(card.translated(0, -drop), Qt::black);
    return image;
}

} // namespace quorvane
