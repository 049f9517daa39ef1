/*
 * Supplies the recap's QML with shared colours, the two light beams and a rounded-rectangle path
 * computed on request.
 */
#include "menu-bar-daily-recap-styles.h"

#include "recap/menu-bar-daily-recap-palette.h"

#include "popup-chrome/popup-palette.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

QColor MenuBarDailyRecapStyles::mistBlue() const
{
    return MenuBarDailyRecapPalette::mistBlue();
}

QList<MenuBarDailyRecapBeam> MenuBarDailyRecapStyles::topLightBeams() const
{
    // The first beam names no shifts, so they stay 0 and only its width changes, from 224 to 270.
    return {
        {.restWidth = 224, .breathWidth = 270, .height = 570, .coreOpacity = 0.3, .edgeOpacity = 0.1},
        {.restWidth = 142, .breathWidth = 104, .restShift = -7, .breathShift = 9, .height = 440, .coreOpacity = 0.34,
            .edgeOpacity = 0.18},
    };
}

QColor MenuBarDailyRecapStyles::withOpacity(const QColor &colour, double opacity)
{
    return PopupPalette::withOpacity(colour, opacity);
}

QString MenuBarDailyRecapStyles::roundedRectanglePath(double width, double height, double radius)
{
    // A 100 by 20 box with radius 28 gets 10, half the shorter side, so corners never overlap; a
    // negative size would break clamp's bounds.
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const auto n = [](double value) { return QString::number(value, 'f', 2); };
    return u"M %1 0 L %2 0 Q %3 0 %3 %1 L %3 %4 Q %3 %5 %2 %5 L %1 %5 Q 0 %5 0 %4 L 0 %1 Q 0 0 %1 0 Z"_s.arg(
        n(r), n(width - r), n(width), n(height - r), n(height));
}

} // namespace quorvane
