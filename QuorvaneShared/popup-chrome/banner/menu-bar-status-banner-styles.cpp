/*
 * Supplies the toast's motion, shadow colour, symbol and texts that are not set inline in the
 * header. Apart from the motion and the shadow, which depend on an argument, the values are fixed.
 */
#include "menu-bar-status-banner-styles.h"

#include "popup-chrome/banner/quorvane-variable-blur.h"
#include "popup-chrome/popup-motion-curves.h"
#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// The default lengths of 220, 180 and 100 ms match the presenter's 0.22, 0.18 and 0.1 s, which
// time its steps; change them together, or toasts get replaced in mid-animation.
MenuBarStatusBannerMotion MenuBarStatusBannerMotion::make(bool reducesMotion)
{
    MenuBarStatusBannerMotion motion;
    motion.curve = PopupMotionCurves::settle();
    if (reducesMotion) {
        // The curves and lengths stay; the stagger and the movement go.
        motion.delay = 0;
        motion.toastOffset = 0.0;
    }
    return motion;
}

MenuBarStatusBannerMotion MenuBarStatusBannerStyles::motion(bool reducesMotion) const
{
    return MenuBarStatusBannerMotion::make(reducesMotion);
}

QColor MenuBarStatusBannerStyles::capsuleShadow(bool isDark) const
{
    return PopupPalette::black(isDark ? 0.32 : 0.1);
}

double MenuBarStatusBannerStyles::blurRadius() const
{
    return QuorvaneVariableBlur::radius;
}

QString MenuBarStatusBannerStyles::checkSymbol() const
{
    return u"checkmark.circle.fill"_s;
}

QString MenuBarStatusBannerStyles::undoTitle() const
{
    return u"Undo"_s;
}

QString MenuBarStatusBannerStyles::undoIdentifier() const
{
    return u"Undo control deletion"_s;
}

QString MenuBarStatusBannerStyles::toastIdentifier() const
{
    return u"App toast"_s;
}

} // namespace quorvane
