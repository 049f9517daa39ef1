/*
 * Turns state flags such as selection and the dark scheme into finished colours for cards, chips,
 * rows and a slider. Each make() takes the flags and returns a value that does not follow later
 * changes, so a new state or scheme needs a new call. The difficulty look also keeps its ink,
 * because its gradient ends and ticks are worked out later, on demand.
 */
#include "popup-chrome/view-composer-looks.h"

#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

using PopupPalette::black;
using PopupPalette::schemeInk;
using PopupPalette::white;

MenuBarChoicePillLook MenuBarChoicePillLook::make(bool isSelected, bool adaptsSelectionToAppearance, bool isDark)
{
    // True when the selected pill is the nearly opaque white card, which needs black text even in
    // the dark scheme. Selected, not adapting and dark gives a fill of 0.97 with black text at
    // 0.86; if it adapts, the fill is 0.16 and the text takes the scheme's ink.
    const bool isLightSelected = isSelected && (!adaptsSelectionToAppearance || !isDark);
    // Only an adapting pill in the dark scheme uses the faint pair 0.16 and 0.04; the other cases
    // use 0.97 and 0.16.
    const double fill = adaptsSelectionToAppearance && isDark ? (isSelected ? 0.16 : 0.04) : (isSelected ? 0.97 : 0.16);
    MenuBarChoicePillLook look;
    look.cardFill = white(fill);
    look.foreground = isLightSelected ? black(0.86) : schemeInk(isDark, 0.88);
    look.detail = isLightSelected ? black(0.58) : schemeInk(isDark, 0.55);
    look.iconCircle = isLightSelected ? black(0.07) : white(0.12);
    look.radioSymbol = isSelected ? u"checkmark.circle.fill"_s : u"circle"_s;
    look.accessibleValue = isSelected ? u"Selected"_s : u"Not selected"_s;
    return look;
}

ControlDayChipLook ControlDayChipLook::make(bool isSelected, bool isDark)
{
    // The braces fill the members by position: fill, border, letter. All three are QColor, so
    // reordering the members would swap colours without a compile error.
    if (isDark)
        return {white(isSelected ? 0.14 : 0.035), white(0.16), schemeInk(true, 0.86)};
    return {black(isSelected ? 0.075 : 0.018), black(0.12), schemeInk(false, 0.86)};
}

FrictionStackRowLook FrictionStackRowLook::make(bool isSelected, bool isDark)
{
    FrictionStackRowLook look;
    // An unselected row in the light scheme gets opacity 0, so only its border sets it off from
    // the background.
    look.fill = white(isDark ? (isSelected ? 0.16 : 0.02) : (isSelected ? 0.86 : 0));
    look.border = schemeInk(isDark, isSelected ? 0.1 : (isDark ? 0.055 : 0.045));
    look.symbol = schemeInk(isDark, isSelected ? 0.86 : 0.72);
    look.symbolCapsule = schemeInk(isDark, isDark ? (isSelected ? 0.18 : 0.1) : (isSelected ? 0.09 : 0.055));
    look.title = schemeInk(isDark, isSelected ? 0.96 : 0.86);
    look.detail = schemeInk(isDark, isSelected ? 0.68 : 0.54);
    return look;
}

MenuBarControlOptionCardLook MenuBarControlOptionCardLook::make(bool isSelected, bool adapts, bool isDark)
{
    MenuBarControlOptionCardLook look;
    look.ink = schemeInk(isDark, 0.88);
    look.detailInk = schemeInk(isDark, 0.56);
    look.badgeFill = schemeInk(isDark, 0.07);
    look.focusBorder = schemeInk(isDark, 0.6);
    if (isSelected) {
        // Adapting matters only for a selected card in the dark scheme, where it lowers the fill
        // from 0.2 to 0.14; the light scheme uses 0.72 either way.
        look.fill
            = adapts && isDark ? QColor::fromRgbF(1, 1, 1, 0.14f) : QColor::fromRgbF(1, 1, 1, isDark ? 0.2f : 0.72f);
        look.border = schemeInk(isDark, 0.34);
        look.markFill = isDark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        look.markBorder = look.markFill;
        look.markInk = isDark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    } else {
        look.fill = QColor::fromRgbF(1, 1, 1, isDark ? 0.05f : 0.34f);
        look.border = schemeInk(isDark, 0.07);
        look.markFill = QColor(Qt::transparent);
        look.markBorder = schemeInk(isDark, 0.22);
        look.markInk = QColor(Qt::transparent);
    }
    return look;
}

MenuBarExpandedChoiceCardLook MenuBarExpandedChoiceCardLook::make(bool isDark)
{
    return {
        .fill = QColor::fromRgbF(1, 1, 1, 0.16f),
        .border = schemeInk(isDark, 0.06),
        .ink = schemeInk(isDark, 0.88),
        .detailInk = schemeInk(isDark, 0.56),
        .badgeFill = QColor::fromRgbF(1, 1, 1, 0.1f),
        .badgeBorder = schemeInk(isDark, 0.07),
        .badgeInk = schemeInk(isDark, 0.76),
        .divider = schemeInk(isDark, 0.08),
    };
}

ControlFrictionDifficultyLook ControlFrictionDifficultyLook::make(bool isDark)
{
    const QColor ink = isDark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    ControlFrictionDifficultyLook look;
    // Must be set before the first mark() call below, since mark() derives its result from this
    // member.
    look.m_ink = ink;
    look.trackFill = look.mark(isDark ? 0.08 : 0.035);
    look.trackBorder = look.mark(0.07);
    look.thumbFill = ink;
    look.thumbInk = isDark ? QColor::fromRgbF(0, 0, 0, 0.88f) : QColor(255, 255, 255);
    look.thumbShadow = QColor::fromRgbF(0, 0, 0, isDark ? 0.24f : 0.18f);
    look.titleInk = look.mark(0.7);
    look.valueInk = look.mark(0.82);
    look.detailInk = look.mark(0.56);
    look.labelInk = look.mark(0.42);
    return look;
}

QColor ControlFrictionDifficultyLook::fillStart(int count, double fraction) const
{
    // Runs from 0.14 to 0.36 as the fraction goes from 0 to 1; a fraction of 0.5 gives 0.25.
    return mark(count == 0 ? 0.0 : 0.14 + 0.22 * fraction);
}

QColor ControlFrictionDifficultyLook::fillEnd(int count, double fraction) const
{
    // Rises faster than the start, from 0.28 to 0.9, so the gradient grows steeper with the
    // fraction; 0.5 gives 0.59.
    return mark(count == 0 ? 0.0 : 0.28 + 0.62 * fraction);
}

QColor ControlFrictionDifficultyLook::mark(double opacity) const
{
    QColor colour = m_ink;
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

} // namespace quorvane
