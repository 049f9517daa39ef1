/*
 * Paints a card backdrop in layers, from back to front: gradient, optional picture, darkening,
 * strip. setSource() loads the picture when the source changes, so paint() only draws what is
 * already in memory. The other settings are plain members whose shared signal schedules a repaint.
 */
#include "onboarding/mac-onboarding-wallpaper-item.h"

#include "onboarding/mac-onboarding-surface.h"

#include "popup-chrome/popup-palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace quorvane {

MacOnboardingWallpaperItem::MacOnboardingWallpaperItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &MacOnboardingWallpaperItem::lookChanged, this, [this] { update(); });
}

void MacOnboardingWallpaperItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // A picture already shown stays until another one loads.
    if (source.isLocalFile()) {
        // Loading happens right here on the calling thread, and a file that can't be read yields a
        // null image.
        const QImage picture(source.toLocalFile());
        if (!picture.isNull())
            m_picture = picture;
    }
    // Sent even when no picture was loaded, because the source itself has changed.
    Q_EMIT sourceChanged();
    update();
}

QList<QColor> MacOnboardingWallpaperItem::fallbackColors()
{
    return {QColor(123, 45, 42), QColor(199, 93, 40), QColor(53, 44, 59)};
}

void MacOnboardingWallpaperItem::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before any drawing, so every layer below is cut to the same rounded corners.
    painter->setClipPath(MacOnboardingSurface::roundedPath(bounds, m_radius, m_radius, m_radius, m_radius));

    QLinearGradient fallback(bounds.topLeft(), bounds.bottomRight());
    const QList<QColor> colors = fallbackColors();
    // Spreads the colours evenly: three of them land at 0, 0.5 and 1. The division needs at least
    // two colours.
    for (qsizetype i = 0; i < colors.size(); ++i)
        fallback.setColorAt(double(i) / double(colors.size() - 1), colors.at(i));
    painter->fillRect(bounds, fallback);

    if (!m_picture.isNull() && m_pictureOpacity > 0.0) {
        // Scaled to fill, its aspect kept; the overflow is cut off evenly on both sides.
        const QSizeF scaled = QSizeF(m_picture.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(
            QPointF((bounds.width() - scaled.width()) / 2.0, (bounds.height() - scaled.height()) / 2.0), scaled);
        painter->setOpacity(m_pictureOpacity);
        painter->drawImage(target, m_picture);
        // Without this reset the darkening and the strip would fade along with the picture.
        painter->setOpacity(1.0);
    }

    QLinearGradient darkening(bounds.topLeft(), bounds.bottomLeft());
    darkening.setColorAt(0.0, PopupPalette::black(0.08));
    darkening.setColorAt(1.0, PopupPalette::black(0.50));
    painter->fillRect(bounds, darkening);

    // On a card 200 high with a strip of 30, the bottom strip starts at 170.
    const double stripTop = m_isStripAtBottom ? bounds.height() - m_stripHeight : 0.0;
    painter->fillRect(QRectF(0, stripTop, bounds.width(), m_stripHeight), PopupPalette::black(0.32));
}

} // namespace quorvane
