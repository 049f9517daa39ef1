/*
 * Draws glyphs, ellipses, rounded rectangles and text with an optional blur and shadow, and shows
 * them as a Qt Quick item. The look describes the drawing in points and renders it to an image in
 * device pixels, with a margin wide enough for the soft edges. The item's `setLook` drops the
 * cached image, updates the implicit size and asks for a repaint; `paint` then renders again when
 * the image is missing or the pixel ratio has changed.
 */
#include "menu-bar-daily-recap-soft-shape.h"

#include "recap/menu-bar-daily-recap-glyphs.h"

#include "popup-chrome/view-image-blur.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

QFont fontOf(const MenuBarDailyRecapSoftLook &look)
{
    QFont font(look.fontFamily);
    // QFont needs a pixel size above 0, so a size of 0.3, which rounds to 0, becomes 1. The size
    // is in points of the look; the painter's scale brings it to device pixels.
    font.setPixelSize(std::max(1, int(std::lround(look.fontSize))));
    // Qt accepts weights from 1 to 1000.
    font.setWeight(QFont::Weight(std::clamp(look.fontWeight, 1, 1000)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
    return font;
}

/// The outline in points, its box's top left corner at the origin.
QPainterPath outlinePath(const MenuBarDailyRecapSoftLook &look, QSizeF box)
{
    using Outline = MenuBarDailyRecapSoftLook::Outline;
    QPainterPath path;
    switch (look.outline) {
    case Outline::Glyph:
        // The glyph's own path is drawn through the SVG renderer, which reads its path data.
        break;
    case Outline::Ellipse:
        path.addEllipse(QRectF(QPointF(0, 0), box));
        break;
    case Outline::RoundedRectangle: {
        // Half the shorter side is the limit: a box of 40 by 10 with a radius of 8 gets 5, which
        // makes a capsule.
        const double radius = std::min({look.cornerRadius, box.width() / 2, box.height() / 2});
        path.addRoundedRect(QRectF(QPointF(0, 0), box), radius, radius);
        break;
    }
    case Outline::Text: {
        const QFont font = fontOf(look);
        // `addText` places the baseline, so moving down by the ascent puts the top of the line at
        // 0.
        path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, look.text);
        break;
    }
    }
    return path;
}

/// The glyph as an SVG document in its box's units, filled or stroked in black.
QByteArray glyphDocument(MenuBarDailyRecapGlyphs::Glyph glyph)
{
    const double box = MenuBarDailyRecapGlyphs::box;
    const QString paint = MenuBarDailyRecapGlyphs::isStroked(glyph)
        ? QStringLiteral("fill=\"none\" stroke=\"black\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                         "stroke-width=\"%1\"")
              .arg(MenuBarDailyRecapGlyphs::strokeWidth(glyph))
        : QStringLiteral("fill=\"black\"");
    // The first `arg` fills both places of the box size. The path and paint then go in together,
    // in one pass, so neither text is searched for place markers.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %1\"><path d=\"%2\" %3/></svg>")
        .arg(box)
        .arg(MenuBarDailyRecapGlyphs::path(glyph), paint)
        .toUtf8();
}

QBrush fillBrush(const QColor &color, const QList<QColor> &fill, QSizeF box)
{
    if (fill.isEmpty())
        return color;
    // Handled apart because the gradient below divides by the count less one, which would be 0
    // here.
    if (fill.size() == 1)
        return fill.constFirst();
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, box.height()));
    // Spreads the colours evenly from top to bottom: three of them sit at 0, 0.5 and 1.
    for (qsizetype i = 0; i < fill.size(); ++i)
        gradient.setColorAt(double(i) / double(fill.size() - 1), fill.at(i));
    return gradient;
}

} // namespace

QSizeF MenuBarDailyRecapSoftLook::box() const
{
    // Negative sizes become 0, which `render` treats as nothing to draw.
    if (outline != Outline::Text)
        return {std::max(0.0, boxWidth), std::max(0.0, boxHeight)};
    const QFontMetricsF metrics(fontOf(*this));
    // Text ignores the set box and measures itself, rounded up to whole points: 41.2 becomes 42.
    return {std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height())};
}

double MenuBarDailyRecapSoftLook::reach() const
{
    // The shadow is made from the already blurred drawing, so its reach adds to the blur's. The
    // offset counts by its absolute value because the same margin is used on all four sides. A
    // fully transparent shadow adds nothing.
    const double shadow = shadowColor.alpha() > 0 ? ViewImageBlur::reach(shadowRadius) + std::abs(shadowOffsetY) : 0;
    return ViewImageBlur::reach(blurRadius) + shadow;
}

QImage MenuBarDailyRecapSoftLook::render(double pixelRatio) const
{
    const QSizeF points = box();
    const double margin = reach();
    // The margin counts on both sides before scaling: 20 points wide with a margin of 5 at ratio 2
    // gives 60 pixels. Rounding up keeps a partly covered last pixel.
    const QSize size(int(std::ceil((points.width() + 2 * margin) * pixelRatio)),
        int(std::ceil((points.height() + 2 * margin) * pixelRatio)));
    if (size.isEmpty() || points.isEmpty())
        return {};
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read by the blur; the blocks below do the
        // same.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling comes first so that the margin and all drawing after it are given in points.
        painter.scale(pixelRatio, pixelRatio);
        painter.translate(margin, margin);
        if (outline == Outline::Glyph) {
            // Black glyph first, then the fill laid over it where it has ink.
            QSvgRenderer glyphRenderer(glyphDocument(MenuBarDailyRecapGlyphs::Glyph(glyph)));
            glyphRenderer.render(&painter, QRectF(QPointF(0, 0), points));
            // SourceIn keeps the fill only in proportion to the glyph's alpha, so the black ink
            // serves as a mask for a colour or gradient.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRectF(QPointF(0, 0), points), fillBrush(color, fill, points));
        } else {
            painter.fillPath(outlinePath(*this, points), fillBrush(color, fill, points));
        }
    }
    // The blur works on device pixels, so the radius in points is scaled; the shadow's offset and
    // radius are treated alike.
    QImage image = ViewImageBlur::blurred(shape, blurRadius * pixelRatio);
    if (shadowColor.alpha() == 0)
        return image;
    // The shadow is the drawing's silhouette in the shadow's colour, blurred and moved, under the drawing.
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(QPointF(0, shadowOffsetY * pixelRatio), image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // Recolours the whole silhouette while keeping its soft alpha, multiplied by the alpha of
        // the shadow colour.
        painter.fillRect(shadow.rect(), shadowColor);
    }
    shadow = ViewImageBlur::blurred(shadow, shadowRadius * pixelRatio);
    {
        QPainter painter(&shadow);
        // The drawing goes on after the shadow's blur; drawn earlier, it would be blurred a second
        // time.
        painter.drawImage(QPointF(0, 0), image);
    }
    return shadow;
}

MenuBarDailyRecapSoftShape::MenuBarDailyRecapSoftShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MenuBarDailyRecapSoftShape::setLook(MenuBarDailyRecapSoftLook look)
{
    // An equal look keeps the rendered image and sends no signal, so setting the same value again
    // costs no new render.
    if (look == m_look)
        return;
    m_look = std::move(look);
    // The null image is what tells `paint` to render again, so it must be cleared with each change
    // of look.
    m_image = {};
    const QSizeF box = m_look.box();
    const double margin = m_look.reach();
    // The item is larger than its box by the margin on each side: a box of 20 with a reach of 5
    // gives 30. The shape itself therefore starts at the reach, not at the item's corner.
    setImplicitSize(box.width() + 2 * margin, box.height() + 2 * margin);
    Q_EMIT lookChanged();
    update();
}

void MenuBarDailyRecapSoftShape::setOutline(MenuBarDailyRecapSoftOutline::Outline value)
{
    // This setter and those below each name one member of the look and leave the change to
    // `setLookMember`.
    setLookMember(&MenuBarDailyRecapSoftLook::outline, value);
}

void MenuBarDailyRecapSoftShape::setGlyph(int value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::glyph, value);
}

void MenuBarDailyRecapSoftShape::setText(const QString &value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::text, value);
}

void MenuBarDailyRecapSoftShape::setFontFamily(const QString &value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::fontFamily, value);
}

void MenuBarDailyRecapSoftShape::setFontSize(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::fontSize, value);
}

void MenuBarDailyRecapSoftShape::setFontWeight(int value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::fontWeight, value);
}

void MenuBarDailyRecapSoftShape::setLetterSpacing(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::letterSpacing, value);
}

void MenuBarDailyRecapSoftShape::setBoxWidth(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::boxWidth, value);
}

void MenuBarDailyRecapSoftShape::setBoxHeight(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::boxHeight, value);
}

void MenuBarDailyRecapSoftShape::setCornerRadius(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::cornerRadius, value);
}

void MenuBarDailyRecapSoftShape::setColor(const QColor &value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::color, value);
}

void MenuBarDailyRecapSoftShape::setFill(const QList<QColor> &value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::fill, value);
}

void MenuBarDailyRecapSoftShape::setBlurRadius(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::blurRadius, value);
}

void MenuBarDailyRecapSoftShape::setShadowColor(const QColor &value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::shadowColor, value);
}

void MenuBarDailyRecapSoftShape::setShadowRadius(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::shadowRadius, value);
}

void MenuBarDailyRecapSoftShape::setShadowOffsetY(double value)
{
    setLookMember(&MenuBarDailyRecapSoftLook::shadowOffsetY, value);
}

void MenuBarDailyRecapSoftShape::paint(QPainter *painter)
{
    // Without a window there is no pixel ratio to ask for, so 1 is assumed.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Drawn once per look and pixel ratio; moving, scaling and fading the item reuse the picture.
    if (m_image.isNull() || m_imageRatio != ratio) {
        m_image = m_look.render(ratio);
        m_imageRatio = ratio;
    }
    // A look with an empty box renders to a null image, and nothing is painted.
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Dividing by the ratio brings the pixels back to points: 60 pixels at ratio 2 cover 30. The
    // picture keeps this size even if the item is given another one.
    painter->drawImage(QRectF(0, 0, m_image.width() / ratio, m_image.height() / ratio), m_image);
}

} // namespace quorvane
