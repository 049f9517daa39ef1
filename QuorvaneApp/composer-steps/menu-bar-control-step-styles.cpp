#include "menu-bar-control-step-styles.h"

#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

const QColor lightInk(0, 0, 0);
const QColor darkInk(255, 255, 255);
/// The palette's forest green.
const QColor forestGreen(16, 32, 30);

QColor schemeInk(bool isDark, double opacity)
{
    return withAlpha(isDark ? darkInk : lightInk, opacity);
}

} // namespace

QColor MenuBarControlStepStyles::ink(const QColor &ink, double opacity)
{
    return withAlpha(ink, opacity);
}

QColor MenuBarControlStepStyles::white(double opacity)
{
    return withAlpha(QColor(255, 255, 255), opacity);
}

MenuBarChoicePillLook MenuBarControlStepStyles::choicePill(
    bool isSelected, bool adaptsSelectionToAppearance, bool isDark)
{
    const bool isLightSelected = isSelected && (!adaptsSelectionToAppearance || !isDark);
    const double fill = adaptsSelectionToAppearance && isDark ? (isSelected ? 0.16 : 0.04) : (isSelected ? 0.97 : 0.16);
    MenuBarChoicePillLook look;
    look.cardFill = white(fill);
    look.foreground = isLightSelected ? withAlpha(lightInk, 0.86) : schemeInk(isDark, 0.88);
    look.detail = isLightSelected ? withAlpha(lightInk, 0.58) : schemeInk(isDark, 0.55);
    look.iconCircle = isLightSelected ? withAlpha(lightInk, 0.07) : white(0.12);
    look.radioSymbol = isSelected ? u"checkmark.circle.fill"_s : u"circle"_s;
    look.accessibleValue = isSelected ? u"Selected"_s : u"Not selected"_s;
    return look;
}

QColor MenuBarControlStepStyles::recommendedInk()
{
    return forestGreen;
}

QColor MenuBarControlStepStyles::recommendedFill()
{
    return QColor(221, 240, 232);
}

QString MenuBarControlStepStyles::recommendedTitle()
{
    return u"RECOMMENDED"_s;
}

QString MenuBarControlStepStyles::recommendedHint(bool showsBadge)
{
    return showsBadge ? u"Recommended option"_s : QString();
}

ControlDayChipLook MenuBarControlStepStyles::dayChip(bool isSelected, bool isDark)
{
    if (isDark)
        return {white(isSelected ? 0.14 : 0.035), white(0.16), schemeInk(true, 0.86)};
    return {withAlpha(lightInk, isSelected ? 0.075 : 0.018), withAlpha(lightInk, 0.12), schemeInk(false, 0.86)};
}

FrictionStackRowLook MenuBarControlStepStyles::frictionRow(bool isSelected, bool isDark)
{
    FrictionStackRowLook look;
    look.fill = white(isDark ? (isSelected ? 0.16 : 0.02) : (isSelected ? 0.86 : 0));
    look.border = schemeInk(isDark, isSelected ? 0.1 : (isDark ? 0.055 : 0.045));
    look.symbol = schemeInk(isDark, isSelected ? 0.86 : 0.72);
    look.symbolCapsule = schemeInk(isDark, isDark ? (isSelected ? 0.18 : 0.1) : (isSelected ? 0.09 : 0.055));
    look.title = schemeInk(isDark, isSelected ? 0.96 : 0.86);
    look.detail = schemeInk(isDark, isSelected ? 0.68 : 0.54);
    return look;
}

QColor MenuBarControlStepStyles::difficultyCardFill(bool isDark)
{
    return white(isDark ? 0.1 : 0.78);
}

QColor MenuBarControlStepStyles::difficultyCardBorder(bool isDark)
{
    return schemeInk(isDark, isDark ? 0.08 : 0.05);
}

int MenuBarControlStepStyles::fadeDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 160;
}

int MenuBarControlStepStyles::settleDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 180;
}

} // namespace quorvane
