#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQmlIntegration>

namespace quorvane {

/// The menu-bar card's backdrop, clipped to the card's rounded shape: the desktop picture scaled to fill (or,
/// without one, a red-brown to orange to plum gradient), darkened toward the bottom, with the panel's dark strip
/// across the top, or the bottom where the desktop's panel is.
class MacOnboardingWallpaperItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// A local image file; empty or unreadable leaves the gradient.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    /// How strongly the picture covers the gradient, 0…1.
    Q_PROPERTY(double pictureOpacity MEMBER m_pictureOpacity NOTIFY lookChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double stripHeight MEMBER m_stripHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool isStripAtBottom MEMBER m_isStripAtBottom NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY sourceChanged FINAL)
public:
    explicit MacOnboardingWallpaperItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }

    /// The stand-in's three opaque colours, top-leading to bottom-trailing.
    [[nodiscard]] static QList<QColor> fallbackColors();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void lookChanged();

private:
    QUrl m_source;
    QImage m_picture;
    double m_pictureOpacity = 1.0;
    double m_radius = 20.0;
    double m_stripHeight = 30.0;
    bool m_isStripAtBottom = false;
};

} // namespace quorvane
