/*
 * Builds the challenge trays' colours for the dark or light scheme. The header icon and the tints
 * of the primary colour follow the scheme, while the link box, its content and the status border
 * stay the same.
 */
#include "challenges/menu-bar-control-challenge-tray-look.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

namespace {

const QColor challengeDarkGreen(16, 32, 30);

} // namespace

MenuBarControlChallengeTrayLook MenuBarControlChallengeTrayLook::make(bool isDark)
{
    // White on dark and black on light, so one opacity works as a tint in both.
    const QColor primary = isDark ? QColor(Qt::white) : QColor(Qt::black);
    return {
        .headerIcon = isDark ? PopupPalette::white(0.88) : QColor(18, 60, 54),
        .iconFill = PopupPalette::withOpacity(primary, 0.08),
        .iconRing = PopupPalette::withOpacity(primary, 0.1),
        .linkBox = PopupPalette::white(0.94),
        .codeStroke = PopupPalette::withOpacity(primary, 0.08),
        .statusStroke = PopupPalette::black(0.09),
        .linkContent = challengeDarkGreen,
        .codeModules = PopupPalette::withOpacity(challengeDarkGreen, 0.94),
        .errorDetail = PopupPalette::withOpacity(challengeDarkGreen, 0.64),
    };
}

} // namespace quorvane
