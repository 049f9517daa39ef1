/*
 * Supplies the popup's colours: fixed ones from function-local statics, scheme-dependent ones
 * computed anew on each call. The translucent inks all come from white and black, which schemeInk
 * and the label functions choose between.
 */
#include "popup-palette.h"

#include <algorithm>

namespace quorvane::PopupPalette {

namespace {

QColor rgb8(int red, int green, int blue)
{
    // Components are the 8-bit values divided by 255, unrounded.
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1.0f);
}

} // namespace

const QColor &accentAmber()
{
    // The static lives until the program ends, so the returned reference may be kept.
    static const QColor color = rgb8(212, 155, 14);
    return color;
}

const QColor &inkBlack()
{
    static const QColor color = rgb8(33, 33, 34);
    return color;
}

const QColor &mintGreen()
{
    static const QColor color = rgb8(167, 216, 180);
    return color;
}

const QColor &forestGreen()
{
    static const QColor color = rgb8(16, 32, 30);
    return color;
}

QColor withOpacity(const QColor &color, double factor)
{
    QColor result = color;
    // The factor scales the alpha already there: 0.5 with a factor of 0.2 becomes 0.1. The clamp
    // stops a factor above 1 from leaving the valid range.
    result.setAlphaF(float(std::clamp(color.alphaF() * factor, 0.0, 1.0)));
    return result;
}

QColor white(double opacity)
{
    // Unlike withOpacity this does not clamp, so the opacity must lie within 0 to 1.
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(opacity));
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0.0f, 0.0f, 0.0f, float(opacity));
}

QColor schemeInk(bool isDark, double opacity)
{
    return isDark ? white(opacity) : black(opacity);
}

QColor primaryLabel(bool isDark)
{
    return isDark ? white(0.88) : black(0.85);
}

QColor secondaryLabel(bool isDark)
{
    return isDark ? white(0.55) : black(0.5);
}

QColor destructive(bool isDark)
{
    return isDark ? QColor(255, 105, 97) : QColor(215, 0, 21);
}

} // namespace quorvane::PopupPalette
