#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// The soft shadow under a tray card, drawn without graphics effects so that it shows on every renderer. The item
/// covers the card and `extent` more on each side; the card's rounded rectangle is blurred into that margin.
class MenuBarPopupTrayShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged FINAL)
    /// The blur's radius in points; the Gaussian's deviation is half of it.
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shapeChanged FINAL)
    /// How far below the card the shadow falls; the item itself is placed that much lower.
    Q_PROPERTY(double drop READ drop WRITE setDrop NOTIFY shapeChanged FINAL)
    /// How far the shadow reaches beyond the card on each side.
    Q_PROPERTY(double extent READ extent NOTIFY shapeChanged FINAL)
public:
    explicit MenuBarPopupTrayShadow(QQuickItem *parent = nullptr);

    [[nodiscard]] const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    [[nodiscard]] double drop() const { return m_drop; }
    void setDrop(double drop);
    [[nodiscard]] double extent() const;

    void paint(QPainter *painter) override;

    /// The shadow of a `size` image whose card is inset by `extent`, left clear where the card itself lies
    /// (`drop` higher up).
    [[nodiscard]] static QImage render(
        QSize size, double extent, double cornerRadius, double blurRadius, double drop, const QColor &color);

Q_SIGNALS:
    void shapeChanged();

private:
    QColor m_color {0, 0, 0, 71};
    double m_cornerRadius = 24.0;
    double m_blurRadius = 22.0;
    double m_drop = 10.0;
};

} // namespace quorvane
