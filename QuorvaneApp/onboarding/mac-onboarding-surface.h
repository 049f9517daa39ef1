#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// A rounded rectangle whose four corners may differ, filled, optionally washed with a three-stop gradient from
/// its top-leading to its bottom-trailing corner (the middle stop clear) and outlined 1 point inside its edge. The
/// window's sheet and the privacy statement's slanted highlight are drawn with it.
class MacOnboardingSurface : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double topLeftRadius MEMBER m_topLeftRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double topRightRadius MEMBER m_topRightRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double bottomRightRadius MEMBER m_bottomRightRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double bottomLeftRadius MEMBER m_bottomLeftRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor fillColor MEMBER m_fillColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor gradientStart MEMBER m_gradientStart NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor gradientEnd MEMBER m_gradientEnd NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor strokeColor MEMBER m_strokeColor NOTIFY lookChanged FINAL)
public:
    explicit MacOnboardingSurface(QQuickItem *parent = nullptr);

    /// The outline of `bounds` with the given corner radii, each limited to half the shorter side.
    [[nodiscard]] static QPainterPath roundedPath(
        const QRectF &bounds, double topLeft, double topRight, double bottomRight, double bottomLeft);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    double m_topLeftRadius = 0.0;
    double m_topRightRadius = 0.0;
    double m_bottomRightRadius = 0.0;
    double m_bottomLeftRadius = 0.0;
    QColor m_fillColor = Qt::transparent;
    QColor m_gradientStart = Qt::transparent;
    QColor m_gradientEnd = Qt::transparent;
    QColor m_strokeColor = Qt::transparent;
};

} // namespace quorvane
