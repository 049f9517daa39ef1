/*
 * Picks the popup's card, backdrop and tray colours for the dark or light appearance, and works
 * out how far a page slides along x during navigation. The colour functions depend on `isDark`
 * alone, so a caller has to ask again when the appearance changes.
 */
#include "popup-chrome/menu-bar-popup-chrome-styles.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using namespace PopupPalette;

PopupSurfaceLook PopupSurfaceLook::card(bool isDark)
{
    if (isDark)
        return {white(0.05), white(0.08)};
    return {white(0.34), black(0.045)};
}

PopupSurfaceLook PopupSurfaceLook::background(bool isDark)
{
    return {white(isDark ? 0.04 : 0.24), white(0.16)};
}

MenuBarPopupTrayLook MenuBarPopupTrayLook::make(bool isDark)
{
    if (isDark) {
        return {.scrim = black(0.34),
            .cardTint = black(0.72),
            .border = white(0.16),
            .shadow = black(0.28),
            .closeFill = white(0.08)};
    }
    return {.scrim = black(0.16),
        .cardTint = white(0.9),
        .border = black(0.08),
        .shadow = black(0.28),
        .closeFill = black(0.08)};
}

MenuBarPopupChromeStyles::MenuBarPopupChromeStyles(QObject *parent)
    : QObject(parent)
{
}

double MenuBarPopupChromeStyles::pageOffset(PopupNavigationDirection direction, bool isEntering) const
{
    if (direction == PopupNavigationDirection::None)
        return 0;
    const double sign = direction == PopupNavigationDirection::Forward ? 1 : -1;
    // The two pages sit on opposite sides. Forward, the new page starts at +28 and the old one
    // ends at -18; back, they use -28 and +18.
    return isEntering ? sign * pageEnterOffset() : -sign * pageLeaveOffset();
}

} // namespace quorvane
