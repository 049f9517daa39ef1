/*
 * Paints a loader's picture into a circle that fills the item, and repaints whenever the loader
 * reports a new or cleared image. Attaching a loader also calls its show(), which releases a fetch
 * the loader may be holding back.
 */
#include "settings/settings-account-avatar-item.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvane {

SettingsAccountAvatarItem::SettingsAccountAvatarItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SettingsAccountAvatarItem::setLoader(SettingsAccountAvatarLoader *loader)
{
    if (loader == m_loader)
        return;
    // Otherwise a replaced loader would go on triggering repaints here.
    disconnect(m_imageConnection);
    m_loader = loader;
    if (loader) {
        m_imageConnection = connect(loader, &SettingsAccountAvatarLoader::imageChanged, this, [this] { update(); });
        loader->show();
    }
    Q_EMIT loaderChanged();
    update();
}

void SettingsAccountAvatarItem::paint(QPainter *painter)
{
    if (!m_loader || !m_loader->hasImage())
        return;
    const QImage &image = m_loader->image();
    const QRectF bounds = boundingRect();
    // Scaled to fill, keeping the picture's proportions; the circle crops what overflows.
    const QSizeF scaled = QSizeF(image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // A 200x100 picture in a 50x50 item scales to 100x50 and starts at x = -25, so 25 units are
    // cropped on the left and right.
    const QRectF target(bounds.center() - QPointF(scaled.width() / 2.0, scaled.height() / 2.0), scaled);
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    painter->drawImage(target, image);
}

} // namespace quorvane
