/*
 * Grabs the source item as an image, blurs the part under the band and paints the result over the
 * sharp content. Changes of source, look, size, visibility or scene lead to capture(), whose grab
 * finishes later and hands its image to takePicture(); that builds mask and blur, and setPicture()
 * stores the outcome for paint(). Grabbing and blurring work in device pixels, painting in item
 * units, so lengths are scaled on the way in and back on the way out.
 */
#include "menu-bar-toast-blur-band.h"

#include "popup-chrome/banner/quorvane-variable-blur.h"
#include "popup-chrome/view-image-blur.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace quorvane {

MenuBarToastBlurBand::MenuBarToastBlurBand(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_mask(QuorvaneVariableBlur::makeMask())
{
}

void MenuBarToastBlurBand::setSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    capture();
}

void MenuBarToastBlurBand::setTopCornerRadius(double radius)
{
    if (m_topCornerRadius == radius)
        return;
    m_topCornerRadius = radius;
    Q_EMIT lookChanged();
    capture();
}

void MenuBarToastBlurBand::setBlurRadius(double radius)
{
    if (m_blurRadius == radius)
        return;
    m_blurRadius = radius;
    Q_EMIT lookChanged();
    capture();
}

void MenuBarToastBlurBand::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        capture();
}

void MenuBarToastBlurBand::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new picture, because the band is taken from the source's origin
    // whatever its own position.
    if (newGeometry.size() != oldGeometry.size())
        capture();
}

void MenuBarToastBlurBand::capture()
{
    // A hidden band keeps no picture: the next showing takes a fresh one of whatever lies under it then.
    if (!isVisible() || !window() || !m_source || width() <= 0 || height() <= 0 || m_source->width() <= 0
        || m_source->height() <= 0) {
        // Forgetting the grab also disowns one still under way: its result no longer matches
        // m_grab and is ignored.
        m_grab.reset();
        setPicture({});
        return;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // Asked for in device pixels, so the picture stays crisp: a source 320 wide at a ratio of 1.25
    // is grabbed 400 wide.
    m_grab = m_source->grabToImage(QSize(qCeil(m_source->width() * ratio), qCeil(m_source->height() * ratio)));
    // When no grab could be started, the picture already on show stays.
    if (!m_grab)
        return;
    const QPointer self {this};
    const QSharedPointer<QQuickItemGrabResult> grab = m_grab;
    connect(grab.data(), &QQuickItemGrabResult::ready, this, [self, grab] {
        // Only the latest request counts; an older one that finishes late is dropped.
        if (self && self->m_grab == grab) {
            self->m_grab.reset();
            self->takePicture(grab->image());
        }
    });
}

void MenuBarToastBlurBand::takePicture(const QImage &content)
{
    if (content.isNull() || !m_source) {
        setPicture({});
        return;
    }
    // Taken from the image itself, as its size was rounded up and may differ slightly from the
    // window's ratio.
    const double ratio = double(content.width()) / m_source->width();
    // Rounded outwards to cover partly filled pixels, then limited to the grabbed image: a band
    // 110 high at 1.25 is 137.5 pixels and becomes 138.
    const QRect band = QRectF(0, 0, width() * ratio, height() * ratio).toAlignedRect().intersected(content.rect());
    const QImage mask = bandMask(m_mask, band.size(), m_topCornerRadius * ratio);
    setPicture(blurredBand(content.copy(band), mask, m_blurRadius * ratio));
}

void MenuBarToastBlurBand::setPicture(QImage picture)
{
    const bool had = hasPicture();
    m_picture = std::move(picture);
    if (had != hasPicture())
        Q_EMIT pictureChanged();
    // Needed even without the signal, which reports only that a picture came or went, not that one
    // replaced another.
    update();
}

void MenuBarToastBlurBand::paint(QPainter *painter)
{
    if (m_picture.isNull() || !m_source)
        return;
    // The width's ratio also sets the height, so a picture cut short by a low source is not
    // stretched down to the band's bottom.
    const double ratio = double(m_picture.width()) / std::max(1.0, width());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, m_picture.width() / ratio, m_picture.height() / ratio), m_picture);
}

QImage MenuBarToastBlurBand::bandMask(const QImage &mask, QSize size, double topCornerRadius)
{
    QImage band(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the clip are never drawn.
    band.fill(Qt::transparent);
    const double w = size.width();
    const double h = size.height();
    // Limits the radius to half the shorter side, so the two arcs cannot overlap: at 300 by 110 it
    // is at most 55.
    const double r = std::clamp(topCornerRadius, 0.0, std::min(w, h) / 2.0);
    QPainterPath shape(QPointF(0, h));
    shape.lineTo(0, r);
    // Qt counts angles counter-clockwise from three o'clock, so this runs clockwise from the left
    // edge (180) to the top (90).
    shape.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    shape.lineTo(w - r, 0);
    shape.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
    shape.lineTo(w, h);
    shape.closeSubpath();
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(shape);
    painter.drawImage(QRectF(0, 0, w, h), mask);
    return band;
}

QImage MenuBarToastBlurBand::blurredBand(const QImage &content, const QImage &mask, double blurRadius)
{
    // The content goes on past the band's edges: its edge rows and columns are repeated outwards, so the blur does
    // not fade in transparency from outside and let the sharp content show through at the popup's top edge.
    const int pad = int(ViewImageBlur::reach(blurRadius));
    const int w = content.width();
    const int h = content.height();
    QImage padded(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    if (w > 0 && h > 0) {
        QPainter painter(&padded);
        painter.drawImage(QRect(pad, pad, w, h), content);
        painter.drawImage(QRect(pad, 0, w, pad), content, QRect(0, 0, w, 1));
        painter.drawImage(QRect(pad, pad + h, w, pad), content, QRect(0, h - 1, w, 1));
        // Copied after the top and bottom rows are in place, so the columns repeated from it fill
        // the padding's corners as well.
        const QImage rows = padded.copy();
        painter.drawImage(QRect(0, 0, pad, h + 2 * pad), rows, QRect(pad, 0, 1, h + 2 * pad));
        painter.drawImage(QRect(pad + w, 0, pad, h + 2 * pad), rows, QRect(pad + w - 1, 0, 1, h + 2 * pad));
    }
    QImage band = ViewImageBlur::blurred(padded, blurRadius).copy(pad, pad, w, h);
    QPainter painter(&band);
    // Keeps the blur in proportion to the mask's alpha: at 0.25 a quarter of it remains, and the
    // sharp content below shows through for the rest.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(band.size())), mask);
    return band;
}

} // namespace quorvane
