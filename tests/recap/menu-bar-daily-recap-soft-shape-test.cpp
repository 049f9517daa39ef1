/*
 * Draws small soft looks into images and checks single pixels where blur, shadow, gradient or ink
 * must or must not show. Each test fills in a look and passes render() the number of pixels per
 * point. The image is the box with reach() added on each side, so a look that has a reach is
 * sampled at positions counted from that margin.
 */
#include "recap/menu-bar-daily-recap-glyphs.h"
#include "recap/menu-bar-daily-recap-soft-shape.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Outline = MenuBarDailyRecapSoftOutline::Outline;

// A transparent shadow also gets radius 0, so the default disc has no shadow that could widen its
// reach.
MenuBarDailyRecapSoftLook disc(double blur, QColor shadow = Qt::transparent, double shadowOffset = 0)
{
    MenuBarDailyRecapSoftLook look;
    look.outline = Outline::Ellipse;
    look.boxWidth = 20;
    look.boxHeight = 20;
    look.color = QColor(240, 80, 20);
    look.blurRadius = blur;
    look.shadowColor = shadow;
    look.shadowRadius = shadow.alpha() > 0 ? 8 : 0;
    look.shadowOffsetY = shadowOffset;
    return look;
}

TEST(MenuBarDailyRecapSoftShape, blurSpreadsTheShapeBeyondItsEdgeInsideTheReach)
{
    const MenuBarDailyRecapSoftLook sharp = disc(0);
    const MenuBarDailyRecapSoftLook soft = disc(10);
    EXPECT_EQ(sharp.reach(), 0);
    EXPECT_EQ(soft.reach(), 15);
    const QImage softImage = soft.render(2);
    // 20 + 2 × 15 = 50 points a side: the disc spans points 15 to 35, with its middle at 25.
    ASSERT_EQ(softImage.size(), QSize(2 * 50, 2 * 50)) << "the box and the reach around it, at two pixels a point";
    EXPECT_EQ(sharp.render(1).size(), QSize(20, 20));
    // Two points above the disc's top edge the blur has spread some of its colour.
    EXPECT_GT(qAlpha(softImage.pixel(2 * 25, 2 * 13)), 0);
    EXPECT_EQ(qAlpha(softImage.pixel(0, 0)), 0) << "nothing reaches the corner";
    EXPECT_LT(qAlpha(softImage.pixel(2 * 25, 2 * 25)), 255) << "even the middle is softened";
}

TEST(MenuBarDailyRecapSoftShape, shadowFallsBelowInItsOwnColour)
{
    const MenuBarDailyRecapSoftLook look = disc(0, QColor(0, 0, 255, 200), 6);
    const QImage image = look.render(1);
    const double middle = look.reach() + 10;
    // Both samples lie 4 points outside the disc, so only the shadow can colour them. Moved down
    // by 6, the shadow's disc ends 26 points below the reach and covers the lower sample at 24.
    const QRgb below = image.pixel(int(middle), int(look.reach() + 20 + 4));
    const QRgb above = image.pixel(int(middle), int(look.reach() - 4));
    EXPECT_GT(qAlpha(below), qAlpha(above)) << "the shadow is moved down";
    EXPECT_GT(qBlue(below), qRed(below)) << "in the shadow's colour";
    EXPECT_EQ(qRed(image.pixel(int(middle), int(middle))), 240) << "the shape itself lies on top, sharp";
}

TEST(MenuBarDailyRecapSoftShape, gradientRunsTopToBottomAndTextAndGlyphsHaveInk)
{
    MenuBarDailyRecapSoftLook bar;
    bar.outline = Outline::RoundedRectangle;
    bar.boxWidth = 10;
    bar.boxHeight = 40;
    bar.fill = {QColor(Qt::white), QColor(0, 0, 0)};
    const QImage image = bar.render(1);
    // Near each end of the 40 rows a white to black ramp gives about 245 and 10, so both limits
    // leave room for rounding.
    EXPECT_GT(qRed(image.pixel(5, 1)), 220);
    EXPECT_LT(qRed(image.pixel(5, 38)), 35);

    MenuBarDailyRecapSoftLook number;
    number.outline = Outline::Text;
    number.text = u"17"_s;
    number.fontSize = 40;
    number.fontWeight = 900;
    // The test sets no box size here, so the size has to come from the text and its font.
    EXPECT_GT(number.box().width(), 20);
    EXPECT_GT(number.box().height(), 30);

    MenuBarDailyRecapSoftLook flame;
    flame.outline = Outline::Glyph;
    flame.glyph = int(MenuBarDailyRecapGlyphs::Glyph::Flame);
    flame.boxWidth = 32;
    flame.boxHeight = 32;
    flame.color = QColor(245, 199, 94);
    const QImage glyph = flame.render(1);
    EXPECT_EQ(qAlpha(glyph.pixel(16, 22)), 255) << "the flame's body";
    EXPECT_EQ(qRed(glyph.pixel(16, 22)), 245);
    EXPECT_EQ(qAlpha(glyph.pixel(2, 2)), 0);
}

} // namespace
} // namespace quorvane
