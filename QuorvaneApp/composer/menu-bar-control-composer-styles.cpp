#include "menu-bar-control-composer-styles.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using PopupPalette::black;
using PopupPalette::white;
using PopupPalette::withOpacity;

MenuBarControlComposerLook MenuBarControlComposerLook::make(bool isDark)
{
    const QColor ink = PopupPalette::primaryLabel(isDark);
    const QColor secondaryInk = PopupPalette::secondaryLabel(isDark);
    MenuBarControlComposerLook look;
    look.ink = ink;
    look.secondaryInk = secondaryInk;
    look.capsuleTrack = withOpacity(secondaryInk, 0.22);
    look.error = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    look.pillFill = white(0.16);
    look.pillBorder = withOpacity(ink, 0.06);
    look.rowBorder = withOpacity(ink, 0.08);
    look.fieldFill = isDark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.65f) : white(0.65);
    look.fieldBorder = withOpacity(ink, 0.18);
    look.focusedFieldBorder = withOpacity(ink, 0.5);
    look.settingsFill = isDark ? white(0.035) : black(0.025);
    look.chipSelectedFill = withOpacity(ink, 0.13);
    look.chipFill = withOpacity(ink, 0.035);
    look.chipBorder = withOpacity(ink, 0.08);
    look.scheduleStroke = withOpacity(ink, 0.18);
    look.partnerBadge = QColor::fromRgbF(191 / 255.0f, 201 / 255.0f, 1.0f);
    look.fade = isDark ? QColor(0x28, 0x28, 0x2b) : QColor(0xf6, 0xf6, 0xf8);
    look.fadeClear = withOpacity(look.fade, 0);
    return look;
}

MenuBarControlComposerLook MenuBarControlComposerStyles::look(bool isDark)
{
    return MenuBarControlComposerLook::make(isDark);
}

int MenuBarControlComposerStyles::stepDuration(bool)
{
    return 240;
}

double MenuBarControlComposerStyles::stepEntryOffset(int navigationDirection, double width)
{
    return navigationDirection > 0 ? width : -width;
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
