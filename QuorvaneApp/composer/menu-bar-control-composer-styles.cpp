/*
 * Computes the composer's animation times and the sideways offset of an incoming step; plain
 * functions of their arguments, without state.
 */
#include "menu-bar-control-composer-styles.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using PopupPalette::black;
using PopupPalette::white;
using PopupPalette::withOpacity;

int MenuBarControlComposerStyles::stepDuration(bool)
{
    return 240;
}

double MenuBarControlComposerStyles::stepEntryOffset(PopupNavigationDirection navigationDirection, double width)
{
    // For a body 446 wide, Forward starts at 446 and any other direction at -446.
    return navigationDirection == PopupNavigationDirection::Forward ? width : -width;
}

int MenuBarControlComposerStyles::confirmationDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 260;
}

int MenuBarControlComposerStyles::expansionDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 200;
}

} // namespace quorvane
