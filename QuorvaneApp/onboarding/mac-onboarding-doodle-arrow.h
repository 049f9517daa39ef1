#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// The hand-drawn arrow of the menu-bar card: a shaft rising from the lower left to the tip at the upper right,
/// then the head's two barbs, stroked only up to `trimEnd` of its length so that it can draw itself.
class MacOnboardingDoodleArrow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// 0 draws nothing, 1 the whole arrow; the shaft comes first, then the head.
    Q_PROPERTY(double trimEnd MEMBER m_trimEnd NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY lookChanged FINAL)
    Q_PROPERTY(double lineWidth MEMBER m_lineWidth NOTIFY lookChanged FINAL)
public:
    explicit MacOnboardingDoodleArrow(QQuickItem *parent = nullptr);

    /// Two open subpaths in `rect`: the shaft (a cubic curve from the tail to the tip) and the head (the upper barb
    /// ending at the tip, then the lower barb).
    [[nodiscard]] static QPainterPath outline(const QRectF &rect);
    /// The polylines of `path` cut after `fraction` of their summed length, in drawing order.
    [[nodiscard]] static QList<QPolygonF> trimmed(const QPainterPath &path, double fraction);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    double m_trimEnd = 1.0;
    QColor m_color = Qt::white;
    double m_lineWidth = 2.0;
};

} // namespace quorvane
