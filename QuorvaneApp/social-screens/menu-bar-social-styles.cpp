/*
 * Builds the Social tab's colours for the light or dark theme. MenuBarSocialLook::make derives
 * nearly all of them from white, black, one red and one ink tone by setting an opacity, and
 * MenuBarSocialStyles::look passes the result on. Nothing is cached, so each call builds a fresh
 * look.
 */
#include "menu-bar-social-styles.h"

namespace quorvane {

namespace {

// Replaces the alpha instead of multiplying it, and works on a copy, so the caller's colour stays
// as it was. Opacity runs from 0 to 1.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The theme's contrast colour: label(true, 0.06) is white at 6 percent, label(false, 0.06) black
// at 6 percent.
QColor label(bool isDark, double opacity)
{
    return withOpacity(isDark ? QColor(Qt::white) : QColor(Qt::black), opacity);
}

QColor white(double opacity)
{
    return withOpacity(QColor(Qt::white), opacity);
}

const QColor inkBlack(33, 33, 34);

} // namespace

MenuBarSocialLook MenuBarSocialLook::make(bool isDark)
{
    const QColor red = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    MenuBarSocialLook look;
    look.errorText = red;
    look.pageErrorText = withOpacity(red, 0.8);
    look.digitCellFill = label(isDark, 0.06);
    look.barTrack = label(isDark, 0.1);
    look.barFill = label(isDark, 0.72);
    look.tabBarFill = label(isDark, isDark ? 0.035 : 0.018);
    look.tabBarBorder = label(isDark, isDark ? 0.16 : 0.12);
    look.tabBarInnerLine = label(isDark, isDark ? 0.07 : 0.06);
    look.tabIndicatorFill = label(isDark, isDark ? 0.14 : 0.075);
    look.tabIndicatorBorder = white(isDark ? 0.08 : 0.28);
    look.audienceFill = label(isDark, 0.06);
    look.divider = label(isDark, 0.08);
    look.gapHover = label(isDark, 0.055);
    look.actionsPanelFill = label(isDark, 0.045);
    look.inlineRegularFill = white(isDark ? 0.06 : 0.26);
    look.inlineRegularText = label(isDark, isDark ? 0.55 : 0.5);
    look.inlineDestructiveFill = withOpacity(red, isDark ? 0.64 : 0.72);
    look.inlineDestructiveText = white(0.94);
    look.nudgeRowFill = label(isDark, 0.04);
    look.avatarBorder = label(isDark, 0.1);
    // The invite button inverts the theme: dark ink on near-white in dark mode, white on ink in
    // light mode.
    look.inviteLabel = isDark ? withOpacity(inkBlack, 0.86) : QColor(Qt::white);
    look.inviteFill = isDark ? white(0.96) : inkBlack;
    look.inviteStroke = isDark ? white(0.18) : withOpacity(inkBlack, 0.18);
    return look;
}

MenuBarSocialLook MenuBarSocialStyles::look(bool isDark) const
{
    return MenuBarSocialLook::make(isDark);
}

} // namespace quorvane
