#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQmlIntegration>

namespace quorvane {

/// The brand mark's shapes: a sun on a horizon with three reflections below, drawn in a 32 × 32 design square that
/// is fitted, centred and unstretched, into the rectangle it is given.
namespace MenuBarLogoShapes {

/// The design square inside `bounds`: as large as the shorter side, centred.
[[nodiscard]] QRectF designSquare(const QRectF &bounds);
[[nodiscard]] QPainterPath sun(const QRectF &bounds);
[[nodiscard]] QPainterPath horizon(const QRectF &bounds);
/// Reflection 0 is the widest; any index other than 0 and 1 is the smallest.
[[nodiscard]] QRectF reflection(int index, const QRectF &bounds);

} // namespace MenuBarLogoShapes

/// Draws the brand mark, whole or one piece of it, in any size.
class MenuBarLogoItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::MenuBarLogoItem::Style style READ style WRITE setStyle NOTIFY lookChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarLogoItem::Piece piece READ piece WRITE setPiece NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged FINAL)
    /// A render-time scale about the centre; the item's size does not change.
    Q_PROPERTY(double markScale READ markScale WRITE setMarkScale NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool isDark READ isDark WRITE setDark NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool isMonitoringEnabled READ isMonitoringEnabled WRITE setMonitoringEnabled NOTIFY lookChanged FINAL)
public:
    enum class Style {
        MarkOnly, ///< the plain mark in `color`
        StatusItem, ///< white in the dark scheme; a knocked-out disc in the light one, dimmed while not monitoring
    };
    Q_ENUM(Style)
    enum class Piece {
        Whole,
        PrimaryMark, ///< the sun and the horizon
        Reflection0,
        Reflection1,
        Reflection2,
    };
    Q_ENUM(Piece)

    explicit MenuBarLogoItem(QQuickItem *parent = nullptr);

    [[nodiscard]] Style style() const { return m_style; }
    void setStyle(Style style);
    [[nodiscard]] Piece piece() const { return m_piece; }
    void setPiece(Piece piece);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double markScale() const { return m_markScale; }
    void setMarkScale(double markScale);
    [[nodiscard]] bool isDark() const { return m_isDark; }
    void setDark(bool isDark);
    [[nodiscard]] bool isMonitoringEnabled() const { return m_isMonitoringEnabled; }
    void setMonitoringEnabled(bool isMonitoringEnabled);

    void paint(QPainter *painter) override;

    /// The whole mark in `color` within `bounds`, reflections at 80, 60 and 40 %.
    static void paintMarks(QPainter &painter, const QRectF &bounds, const QColor &color);

Q_SIGNALS:
    void lookChanged();

private:
    void paintStatusItem(QPainter &painter, const QRectF &bounds) const;

    Style m_style = Style::MarkOnly;
    Piece m_piece = Piece::Whole;
    QColor m_color = Qt::white;
    double m_markScale = 1.0;
    bool m_isDark = false;
    bool m_isMonitoringEnabled = true;
};

} // namespace quorvane
