/*
 * Builds the onboarding window's colours and animation durations from a few inputs. The two make()
 * functions fill plain value structs and cache nothing, and MacOnboardingLook only forwards to
 * them. QML therefore has to ask again with new arguments when the scheme, the text colours or the
 * reduced-motion setting changes.
 */
#include "onboarding/mac-onboarding-look.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using PopupPalette::black;
using PopupPalette::white;
using PopupPalette::withOpacity;

// Fields derived from primary follow the caller's text colour, while the plain white and black
// ones follow isDark alone. Passing text colours of the other scheme would mix the two in one
// palette.
MacOnboardingPalette MacOnboardingPalette::make(bool isDark, const QColor &primary, const QColor &secondary)
{
    const QColor &ink = PopupPalette::inkBlack();
    MacOnboardingPalette p;
    p.title = withOpacity(primary, 0.94);
    p.primaryText = primary;
    p.secondaryText = secondary;
    p.errorText = isDark ? QColor(0xff, 0x45, 0x3a) : QColor(0xe0, 0x2a, 0x20);
    p.mark = isDark ? white(1.0) : black(1.0);
    p.sheetFill = isDark ? white(0.04) : white(0.20);
    p.sheetGradientStart = isDark ? white(0.04) : white(0.28);
    p.sheetGradientEnd = isDark ? black(0.16) : black(0.02);
    p.sheetOutline = isDark ? white(0.14) : white(0.20);
    // The close button's thin material: a faint frosted disc.
    p.closeFill = isDark ? white(0.10) : white(0.55);
    p.closeOutline = withOpacity(primary, 0.08);
    p.panelFill = isDark ? white(0.04) : white(0.24);
    p.panelOutline = isDark ? white(0.10) : black(0.04);
    p.sectionFill = isDark ? white(0.05) : white(0.34);
    p.sectionOutline = isDark ? white(0.08) : black(0.045);
    p.divider = isDark ? white(0.075) : black(0.055);
    p.dot = isDark ? white(1.0) : black(1.0);
    // Label and capsule swap ink and white together; changing only one of them could leave the
    // label unreadable on its fill.
    p.primaryButtonText = isDark ? ink : white(1.0);
    p.primaryButtonFill = isDark ? white(1.0) : ink;
    p.primaryButtonOutline = withOpacity(primary, 0.03);
    p.secondaryButtonText = isDark ? white(0.86) : black(0.86);
    p.secondaryButtonFill = isDark ? white(0.07) : black(0.055);
    p.secondaryButtonOutline = withOpacity(primary, 0.07);
    p.providerOtherOutline = withOpacity(primary, 0.08);
    p.tileTint = isDark ? white(0.055) : black(0.045);
    p.tileBorder = isDark ? white(0.10) : black(0.07);
    p.tileIcon = isDark ? white(1.0) : black(1.0);
    // The same green serves both schemes, at half the opacity in dark: 0.18 against 0.36.
    p.highlight = withOpacity(PopupPalette::mintGreen(), isDark ? 0.18 : 0.36);
    return p;
}

MacOnboardingMotion MacOnboardingMotion::make(bool reducesMotion)
{
    MacOnboardingMotion motion;
    // Durations not listed here keep their defaults, as press does with 160 ms. A new decorative
    // duration must be added to this block, or it will still play under reduced motion.
    if (reducesMotion) {
        motion.intro = 0;
        motion.page = 0;
        motion.dots = 0;
        motion.arrow = 0;
        motion.highlight = 0;
        motion.wallpaper = 0;
        motion.ringTurn = 0;
    }
    return motion;
}

MacOnboardingPalette MacOnboardingLook::palette(bool isDark, const QColor &primary, const QColor &secondary) const
{
    return MacOnboardingPalette::make(isDark, primary, secondary);
}

MacOnboardingMotion MacOnboardingLook::motion(bool reducesMotion) const
{
    return MacOnboardingMotion::make(reducesMotion);
}

} // namespace quorvane
