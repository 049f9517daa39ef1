/*
 * Pairs the hold button's colours in two mirrored schemes, so that the fill contrasts with the
 * base and each label colour contrasts with its own ground.
 */
#include "menu-bar-hold-style.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using namespace PopupPalette;

MenuBarHoldLook MenuBarHoldLook::make(bool isDark)
{
    if (isDark)
        return {white(0.96), withOpacity(inkBlack(), 0.88), withOpacity(inkBlack(), 0.86), white(0.96), white(0.18)};
    return {inkBlack(), white(0.96), white(1.0), withOpacity(inkBlack(), 0.86), withOpacity(inkBlack(), 0.18)};
}

} // namespace quorvane
