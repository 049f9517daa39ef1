/*
 * Lays out a label's text to fit its padding, then has it drawn and blurred into an image that
 * paint puts over the item. The layout is worked out anew at each paint, so nothing cached can go
 * stale.
 */
#include "menu-bar-hold-label-blur.h"

#include "popup-chrome/menu-bar-hold-style.h"
#include "popup-chrome/view-image-blur.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace quorvane {

MenuBarHoldLabelBlur::MenuBarHoldLabelBlur(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // The text, font, colour and radius properties share this signal, so a change to one of them
    // through QML repaints the item.
    connect(this, &MenuBarHoldLabelBlur::appearanceChanged, this, [this] { update(); });
}

QImage MenuBarHoldLabelBlur::render(QSizeF size, double ratio) const
{
    const MenuBarHoldStyles styles;
    // Stays at 0 when the item is narrower than its two paddings, so the text never gets a
    // negative width.
    const double available = std::max(size.width() - 2.0 * styles.labelPadding(), 0.0);
    QFont font(m_fontFamily);
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(styles.fontSize());
    // Like the sharp label: whole pixel sizes down to the smallest scale, then the end elided.
    const int smallest = qFloor(styles.fontSize() * styles.minimumFontScale());
    // Stops at the first size that fits; the elision below then leaves the text whole.
    while (font.pixelSize() > smallest && QFontMetricsF(font).horizontalAdvance(m_text) > available)
        font.setPixelSize(font.pixelSize() - 1);
    const QString shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, available);
    return ViewImageBlur::drawnBlurred(size, ratio, std::max(m_blurRadius, 0.0), [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(m_textColor);
        painter.drawText(QRectF(styles.labelPadding(), 0, available, size.height()), Qt::AlignCenter, shown);
    });
}

void MenuBarHoldLabelBlur::paint(QPainter *painter)
{
    if (!isBlurred() || m_text.isEmpty())
        return;
    // An item not yet in a window has no screen to ask, so it renders at one pixel per point.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, width(), height()), render(size(), ratio));
}

} // namespace quorvane
