#include "popup-chrome/view-screen-looks.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

namespace {

QColor socialAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor socialLabel(bool isDark, double opacity)
{
    return socialAlpha(isDark ? QColor(Qt::white) : QColor(Qt::black), opacity);
}

QColor socialWhite(double opacity)
{
    return socialAlpha(QColor(Qt::white), opacity);
}

const QColor socialInkBlack(33, 33, 34);
const QColor challengeDarkGreen(16, 32, 30);

QColor datePillTint(bool isDark, double alpha)
{
    return isDark ? QColor::fromRgbF(1, 1, 1, float(alpha)) : QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor homeInk(bool isDark, double opacity)
{
    return isDark ? PopupPalette::white(opacity) : PopupPalette::black(opacity);
}

QColor homeByScheme(bool isDark, QColor dark, QColor light)
{
    return isDark ? dark : light;
}

} // namespace

SettingsLook SettingsLook::make(bool isDark)
{
    return SettingsLook {
        .tertiary = isDark ? PopupPalette::white(0.32) : PopupPalette::black(0.28),
        .divider = isDark ? PopupPalette::white(0.1) : PopupPalette::black(0.1),
        // The separator with the primary colour at 7 % (6 % under the sign-in rows) laid over it.
        .tintedDivider = isDark ? PopupPalette::white(0.16) : PopupPalette::black(0.15),
        .providerDivider = isDark ? PopupPalette::white(0.06) : PopupPalette::black(0.06),
        .avatarFill = isDark ? PopupPalette::white(0.1) : PopupPalette::black(0.08),
        .focusRing = isDark ? QColor(100, 170, 255) : QColor(0, 103, 214),
        .sheetFill = isDark ? QColor(44, 44, 46) : QColor(246, 246, 247),
        .fieldFill = isDark ? PopupPalette::white(0.06) : PopupPalette::white(1.0),
        .fieldBorder = isDark ? PopupPalette::white(0.16) : PopupPalette::black(0.16),
    };
}

MenuBarSocialLook MenuBarSocialLook::make(bool isDark)
{
    const QColor red = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    MenuBarSocialLook look;
    look.errorText = red;
    look.pageErrorText = socialAlpha(red, 0.8);
    look.digitCellFill = socialLabel(isDark, 0.06);
    look.barTrack = socialLabel(isDark, 0.1);
    look.barFill = socialLabel(isDark, 0.72);
    look.tabBarFill = socialLabel(isDark, isDark ? 0.035 : 0.018);
    look.tabBarBorder = socialLabel(isDark, isDark ? 0.16 : 0.12);
    look.tabBarInnerLine = socialLabel(isDark, isDark ? 0.07 : 0.06);
    look.tabIndicatorFill = socialLabel(isDark, isDark ? 0.14 : 0.075);
    look.tabIndicatorBorder = socialWhite(isDark ? 0.08 : 0.28);
    look.audienceFill = socialLabel(isDark, 0.06);
    look.divider = socialLabel(isDark, 0.08);
    look.gapHover = socialLabel(isDark, 0.055);
    look.actionsPanelFill = socialLabel(isDark, 0.045);
    look.inlineRegularFill = socialWhite(isDark ? 0.06 : 0.26);
    look.inlineRegularText = socialLabel(isDark, isDark ? 0.55 : 0.5);
    look.inlineDestructiveFill = socialAlpha(red, isDark ? 0.64 : 0.72);
    look.inlineDestructiveText = socialWhite(0.94);
    look.nudgeRowFill = socialLabel(isDark, 0.04);
    look.avatarBorder = socialLabel(isDark, 0.1);
    look.inviteLabel = isDark ? socialAlpha(socialInkBlack, 0.86) : QColor(Qt::white);
    look.inviteFill = isDark ? socialWhite(0.96) : socialInkBlack;
    look.inviteStroke = isDark ? socialWhite(0.18) : socialAlpha(socialInkBlack, 0.18);
    return look;
}

MenuBarDailyHomeLook MenuBarDailyHomeLook::make(bool isDark)
{
    using PopupPalette::black;
    using PopupPalette::white;
    return MenuBarDailyHomeLook {.usageCapsule = homeByScheme(isDark, white(0.13), black(0.08)),
        .monogramTile = homeByScheme(isDark, white(0.08), black(0.06)),
        .activityTitle = homeByScheme(isDark, white(0.42), black(0.46)),
        .activityControlled = homeByScheme(isDark, white(0.58), black(0.62)),
        .activityUncontrolled = homeByScheme(isDark, white(0.13), black(0.12)),
        .activityTrack = homeByScheme(isDark, white(0.035), black(0.025)),
        .ringTrack = homeInk(isDark, 0.10),
        .pickerTrack = homeInk(isDark, 0.035),
        .pickerSelection = homeInk(isDark, 0.09),
        .periodTrack = homeInk(isDark, 0.055),
        .periodBorder = homeInk(isDark, 0.07),
        .periodSelection = homeInk(isDark, 0.12),
        .funnelTrack = homeInk(isDark, 0.025),
        .funnelEdge = homeInk(isDark, 0.07),
        .countPill = white(0.9),
        .countText = black(0.72),
        .rangeTrack = homeByScheme(isDark, white(0.035), black(0.018)),
        .rangeBorder = homeByScheme(isDark, white(0.16), black(0.12)),
        .rangeIndicator = homeByScheme(isDark, white(0.14), black(0.075)),
        .rangeIndicatorBorder = homeByScheme(isDark, white(0.08), white(0.28)),
        .chipFill = homeByScheme(isDark, white(0.08), black(0.05)),
        .chipShown = homeInk(isDark, 0.88),
        .chipHidden = homeInk(isDark, 0.38),
        .guideLine = homeInk(isDark, 0.13 * 0.6),
        .baseline = homeInk(isDark, 0.28 * 0.6),
        .averageLine = homeInk(isDark, 0.44),
        .divider = homeInk(isDark, 0.10 * 0.48),
        .dimmedText = homeInk(isDark, 0.6 * 0.34)};
}

MenuBarControlComposerLook MenuBarControlComposerLook::make(bool isDark)
{
    const QColor ink = PopupPalette::primaryLabel(isDark);
    const QColor secondaryInk = PopupPalette::secondaryLabel(isDark);
    MenuBarControlComposerLook look;
    look.ink = ink;
    look.secondaryInk = secondaryInk;
    look.capsuleTrack = PopupPalette::withOpacity(secondaryInk, 0.22);
    look.error = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    look.pillFill = PopupPalette::white(0.16);
    look.pillBorder = PopupPalette::withOpacity(ink, 0.06);
    look.rowBorder = PopupPalette::withOpacity(ink, 0.08);
    look.fieldFill = isDark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.65f) : PopupPalette::white(0.65);
    look.fieldBorder = PopupPalette::withOpacity(ink, 0.18);
    look.focusedFieldBorder = PopupPalette::withOpacity(ink, 0.5);
    look.settingsFill = isDark ? PopupPalette::white(0.035) : PopupPalette::black(0.025);
    look.chipSelectedFill = PopupPalette::withOpacity(ink, 0.13);
    look.chipFill = PopupPalette::withOpacity(ink, 0.035);
    look.chipBorder = PopupPalette::withOpacity(ink, 0.08);
    look.scheduleStroke = PopupPalette::withOpacity(ink, 0.18);
    look.partnerBadge = QColor::fromRgbF(191 / 255.0f, 201 / 255.0f, 1.0f);
    look.fade = isDark ? QColor(0x28, 0x28, 0x2b) : QColor(0xf6, 0xf6, 0xf8);
    look.fadeClear = PopupPalette::withOpacity(look.fade, 0);
    return look;
}

MenuBarDatePillLook MenuBarDatePillLook::make(bool isDark)
{
    return {
        .ink = datePillTint(isDark, 0.88),
        .chevron = datePillTint(isDark, 0.76),
        .disabledChevron = datePillTint(isDark, 0.22),
        .pressedFill = datePillTint(isDark, 0.08),
        .popupFill = isDark ? QColor(44, 44, 48) : QColor(250, 250, 250),
        .popupBorder = datePillTint(isDark, 0.12),
        .weekdayInk = datePillTint(isDark, 0.42),
        .selectedDayFill = isDark ? QColor(255, 255, 255) : QColor(0, 0, 0),
        .selectedDayInk = isDark ? QColor(0, 0, 0) : QColor(255, 255, 255),
    };
}

MenuBarControlChallengeTrayLook MenuBarControlChallengeTrayLook::make(bool isDark)
{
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
