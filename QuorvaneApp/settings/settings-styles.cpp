#include "settings/settings-styles.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

SettingsLook SettingsLook::make(bool isDark)
{
    using namespace PopupPalette;
    return SettingsLook {
        .tertiary = isDark ? white(0.32) : black(0.28),
        .divider = isDark ? white(0.1) : black(0.1),
        // The separator with the primary colour at 7 % (6 % under the sign-in rows) laid over it.
        .tintedDivider = isDark ? white(0.16) : black(0.15),
        .providerDivider = isDark ? white(0.06) : black(0.06),
        .avatarFill = isDark ? white(0.1) : black(0.08),
        .focusRing = isDark ? QColor(100, 170, 255) : QColor(0, 103, 214),
        .sheetFill = isDark ? QColor(44, 44, 46) : QColor(246, 246, 247),
        .fieldFill = isDark ? white(0.06) : white(1.0),
        .fieldBorder = isDark ? white(0.16) : black(0.16),
    };
}

} // namespace quorvane
