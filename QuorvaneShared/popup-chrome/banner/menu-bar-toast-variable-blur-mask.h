#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// The mask of the blur band behind the toast, stretched over the band: strong at the top and gone towards the
/// bottom, and none outside the band's rounded top corners, so the blur keeps to the popup's shape.
class MenuBarToastVariableBlurMask : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double topCornerRadius READ topCornerRadius WRITE setTopCornerRadius NOTIFY topCornerRadiusChanged FINAL)
public:
    explicit MenuBarToastVariableBlurMask(QQuickItem *parent = nullptr);

    [[nodiscard]] double topCornerRadius() const { return m_topCornerRadius; }
    void setTopCornerRadius(double radius);

    void paint(QPainter *painter) override;

    /// The band's mask at `size`: the mask image's rows stretched over the height, clipped to a rectangle whose
    /// top corners are rounded by `topCornerRadius`.
    [[nodiscard]] static QImage bandMask(const QImage &mask, QSize size, double topCornerRadius);

Q_SIGNALS:
    void topCornerRadiusChanged();

private:
    QImage m_mask;
    double m_topCornerRadius = 0.0;
};

} // namespace quorvane
