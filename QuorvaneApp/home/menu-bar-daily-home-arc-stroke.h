#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// One stroke of a score ring: an arc of a circle centred in the item, starting 150° clockwise from 3 o'clock and
/// running clockwise with round caps. Painted on the CPU once per value, so every renderer clips it like any other
/// item while the page scrolls.
class MenuBarDailyHomeArcStroke : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// Of the circle the stroke runs along, in points.
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY strokeChanged FINAL)
    /// Degrees, clockwise; nothing is drawn at 0 or less.
    Q_PROPERTY(double sweep READ sweep WRITE setSweep NOTIFY strokeChanged FINAL)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY strokeChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY strokeChanged FINAL)
public:
    static constexpr double startAngle = 150.0;

    explicit MenuBarDailyHomeArcStroke(QQuickItem *parent = nullptr);

    [[nodiscard]] double diameter() const { return m_diameter; }
    void setDiameter(double diameter);
    [[nodiscard]] double sweep() const { return m_sweep; }
    void setSweep(double sweep);
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void strokeChanged();

private:
    void changeStroke(double &field, double value);

    double m_diameter = 0;
    double m_sweep = 0;
    double m_lineWidth = 1;
    QColor m_color;
};

} // namespace quorvane
