/*
 * Paints the brand mark from vector shapes, so it stays sharp at any item size. The shape
 * functions map fixed design coordinates into whatever rectangle they are given. Painting then
 * takes one of two routes: the plain mark or a single piece, scaled about the centre, or the whole
 * status icon, which is white in the dark scheme and cut out of a disc on an off-screen layer in
 * the light one. The property setters share one change signal, which the constructor ties to a
 * repaint.
 */
#include "menu-bar-logo-item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <array>

namespace quorvane {

namespace {

constexpr double designSide = 32.0;
constexpr std::array<double, 3> reflectionOpacities {0.8, 0.6, 0.4};
constexpr double darkStatusScale = 0.9;
constexpr double statusInset = 3.0;
constexpr double dimmedDiscOpacity = 0.44;

struct Ellipse {
    double width;
    double height;
    double top;
};
// Width, height and top edge in design units; the left edge is not stored because each ellipse is
// centred horizontally when it is placed.
constexpr std::array<Ellipse, 3> reflections {{{30.4, 4.4, 18.3}, {25.2, 3.6, 24.3}, {15.2, 2.2, 29.8}}};

/// Maps design units into `bounds`.
struct DesignSpace {
    explicit DesignSpace(const QRectF &bounds)
        : square(MenuBarLogoShapes::designSquare(bounds))
        , unit(square.width() / designSide)
    {
    }
    [[nodiscard]] QPointF at(double x, double y) const { return {square.left() + x * unit, square.top() + y * unit}; }

    // `square` has to stay declared before `unit`: members are initialised in declaration order,
    // and `unit` is computed from the square's width.
    QRectF square;
    double unit;
};

/// The base shared by the sun and the horizon: from the right edge at y 15, bulging down to 17.3 at the centre.
void addBase(QPainterPath &path, const DesignSpace &d)
{
    // The path must already stand at the right edge, (32, 15), because the first curve starts from
    // the current point. The second ends at (0, 15), where both callers began, so closing adds no
    // visible edge.
    path.cubicTo(d.at(27.0, 16.6), d.at(21.5, 17.3), d.at(16.0, 17.3));
    path.cubicTo(d.at(10.5, 17.3), d.at(5.0, 16.6), d.at(0.0, 15.0));
    path.closeSubpath();
}

} // namespace

QRectF MenuBarLogoShapes::designSquare(const QRectF &bounds)
{
    // Bounds of 40 × 20 at the origin give a side of 20 and a square from (10, 0) to (30, 20).
    const double side = std::min(bounds.width(), bounds.height());
    return {bounds.center().x() - side / 2.0, bounds.center().y() - side / 2.0, side, side};
}

QPainterPath MenuBarLogoShapes::sun(const QRectF &bounds)
{
    const DesignSpace d(bounds);
    QPainterPath path(d.at(0.0, 15.0));
    path.cubicTo(d.at(0.0, 6.7), d.at(7.2, 0.0), d.at(16.0, 0.0));
    path.cubicTo(d.at(24.8, 0.0), d.at(32.0, 6.7), d.at(32.0, 15.0));
    addBase(path, d);
    return path;
}

QPainterPath MenuBarLogoShapes::horizon(const QRectF &bounds)
{
    const DesignSpace d(bounds);
    QPainterPath path(d.at(0.0, 15.0));
    path.cubicTo(d.at(5.0, 13.4), d.at(10.5, 12.6), d.at(16.0, 12.6));
    path.cubicTo(d.at(21.5, 12.6), d.at(27.0, 13.4), d.at(32.0, 15.0));
    addBase(path, d);
    return path;
}

QRectF MenuBarLogoShapes::reflection(int index, const QRectF &bounds)
{
    const DesignSpace d(bounds);
    // Mapping each other index, negative ones included, to the last entry keeps the lookup inside
    // the array.
    const Ellipse &e = reflections[std::size_t(index == 0 ? 0 : (index == 1 ? 1 : 2))];
    // The widest ellipse starts at (32 - 30.4) / 2 = 0.8 design units; in a 64-point square a unit
    // is 2 points, so it starts 1.6 points in and is 60.8 wide.
    const QPointF topLeft = d.at((designSide - e.width) / 2.0, e.top);
    return {topLeft, QSizeF(e.width * d.unit, e.height * d.unit)};
}

MenuBarLogoItem::MenuBarLogoItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &MenuBarLogoItem::lookChanged, this, [this] { update(); });
}

void MenuBarLogoItem::setStyle(Style style)
{
    if (m_style == style)
        return;
    m_style = style;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::setPiece(Piece piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::setMarkScale(double markScale)
{
    if (m_markScale == markScale)
        return;
    m_markScale = markScale;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::setDark(bool isDark)
{
    if (m_isDark == isDark)
        return;
    m_isDark = isDark;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::setMonitoringEnabled(bool isMonitoringEnabled)
{
    if (m_isMonitoringEnabled == isMonitoringEnabled)
        return;
    m_isMonitoringEnabled = isMonitoringEnabled;
    Q_EMIT lookChanged();
}

void MenuBarLogoItem::paintMarks(QPainter &painter, const QRectF &bounds, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(MenuBarLogoShapes::sun(bounds));
    painter.drawPath(MenuBarLogoShapes::horizon(bounds));
    for (int index = 0; index < 3; ++index) {
        QColor reflectionColor = color;
        // The opacity multiplies the colour's own alpha, so a half-transparent colour gives the
        // first reflection 0.5 × 0.8 = 0.4.
        reflectionColor.setAlphaF(float(color.alphaF() * reflectionOpacities[std::size_t(index)]));
        painter.setBrush(reflectionColor);
        painter.drawEllipse(MenuBarLogoShapes::reflection(index, bounds));
    }
}

void MenuBarLogoItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = boundingRect();
    // The status look exists only for the whole mark; a single piece is drawn in the plain colour
    // even with this style. This route returns before `m_markScale` is applied.
    if (m_style == Style::StatusItem && m_piece == Piece::Whole) {
        paintStatusItem(*painter, bounds);
        return;
    }
    const QPointF centre = bounds.center();
    // Moving the centre to the origin, scaling and moving back keeps the centre fixed; scaling
    // alone would shift the mark towards or away from the top left corner.
    painter->translate(centre);
    painter->scale(m_markScale, m_markScale);
    painter->translate(-centre);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    switch (m_piece) {
    case Piece::Whole:
        paintMarks(*painter, bounds, m_color);
        break;
    case Piece::PrimaryMark:
        painter->drawPath(MenuBarLogoShapes::horizon(bounds));
        painter->drawPath(MenuBarLogoShapes::sun(bounds));
        break;
    case Piece::Reflection0:
        painter->drawEllipse(MenuBarLogoShapes::reflection(0, bounds));
        break;
    case Piece::Reflection1:
        painter->drawEllipse(MenuBarLogoShapes::reflection(1, bounds));
        break;
    case Piece::Reflection2:
        painter->drawEllipse(MenuBarLogoShapes::reflection(2, bounds));
        break;
    }
}

void MenuBarLogoItem::paintStatusItem(QPainter &painter, const QRectF &bounds) const
{
    // The dark look ignores both the item's colour and the monitoring state.
    if (m_isDark) {
        const QPointF centre = bounds.center();
        painter.translate(centre);
        painter.scale(darkStatusScale, darkStatusScale);
        painter.translate(-centre);
        paintMarks(painter, bounds, Qt::white);
        return;
    }
    // The disc and its cut-out are composed on their own layer, so the cut-out erases only the disc and not what
    // lies behind the item.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The layer is sized in device pixels, so 18 × 18 points at a ratio of 2 give 36 × 36 pixels.
    // Setting the same ratio on the image lets the drawing below keep using points.
    QImage layer((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing);
    QColor disc = m_color;
    // This replaces the alpha of `m_color` instead of multiplying it, so a translucent colour
    // still gives a full disc while monitoring.
    disc.setAlphaF(float(m_isMonitoringEnabled ? 1.0 : dimmedDiscOpacity));
    layerPainter.setPen(Qt::NoPen);
    layerPainter.setBrush(disc);
    const QRectF local(QPointF(0, 0), bounds.size());
    layerPainter.drawEllipse(MenuBarLogoShapes::designSquare(local));
    layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // In this mode only the alpha of what is drawn counts, and white is simply opaque: the sun and
    // horizon erase the disc fully, while the first reflection, at 0.8, leaves a fifth of it. The
    // inset is in points, not design units, so an 18-point item gets a 12-point mark.
    paintMarks(layerPainter, local.adjusted(statusInset, statusInset, -statusInset, -statusInset), Qt::white);
    layerPainter.end();
    painter.drawImage(bounds.topLeft(), layer);
}

} // namespace quorvane
