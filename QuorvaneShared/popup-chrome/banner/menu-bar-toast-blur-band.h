#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QSharedPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// The band of blur behind the toast: the content beneath it, blurred strongly at the top and less and less towards
/// the bottom, kept inside the band's rounded top corners. The band takes a picture of `source` (which lies under
/// it at the same origin and must not contain it) when it appears or is asked to, and blurs it once on the CPU, so
/// that every renderer shows it, the software one included.
class MenuBarToastBlurBand : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double topCornerRadius READ topCornerRadius WRITE setTopCornerRadius NOTIFY lookChanged FINAL)
    /// The blur's radius where the band is strongest, in points.
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged FINAL)
    /// A blurred picture of the content is on show.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged FINAL)
public:
    explicit MenuBarToastBlurBand(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    [[nodiscard]] double topCornerRadius() const { return m_topCornerRadius; }
    void setTopCornerRadius(double radius);
    [[nodiscard]] double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }

    /// Takes a new picture of the content, for content that changed under the band.
    Q_INVOKABLE void capture();

    void paint(QPainter *painter) override;

    /// The band's mask at `size`: the mask image's rows stretched over the height, clipped to a rectangle whose
    /// top corners are rounded by `topCornerRadius`.
    [[nodiscard]] static QImage bandMask(const QImage &mask, QSize size, double topCornerRadius);
    /// `content` (premultiplied) blurred by `blurRadius` pixels and faded out by `mask`: what the band lays over
    /// the sharp content.
    [[nodiscard]] static QImage blurredBand(const QImage &content, const QImage &mask, double blurRadius);

Q_SIGNALS:
    void sourceChanged();
    void lookChanged();
    void pictureChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void takePicture(const QImage &content);
    void setPicture(QImage picture);

    QPointer<QQuickItem> m_source;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QImage m_mask;
    QImage m_picture;
    double m_topCornerRadius = 0.0;
    double m_blurRadius = 0.0;
};

} // namespace quorvane
