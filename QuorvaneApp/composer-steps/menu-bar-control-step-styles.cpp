/*
 * Supplies the step editors with fixed colours, badge texts and animation lengths, each worked out
 * from the arguments alone.
 */
#include "menu-bar-control-step-styles.h"

#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QColor withAlpha(QColor colour, double opacity)
{
    // The opacity, from 0 to 1, replaces the alpha the colour had and does not multiply it: a
    // half-transparent ink at 0.5 stays at 0.5. The colour is a copy, so the caller's own is
    // unchanged.
    colour.setAlphaF(float(opacity));
    return colour;
}

/// The palette's forest green.
const QColor forestGreen(16, 32, 30);

} // namespace

QColor MenuBarControlStepStyles::ink(const QColor &ink, double opacity)
{
    return withAlpha(ink, opacity);
}

QColor MenuBarControlStepStyles::white(double opacity)
{
    return withAlpha(QColor(255, 255, 255), opacity);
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

int MenuBarControlStepStyles::fadeDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 160;
}

int MenuBarControlStepStyles::settleDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 180;
}

} // namespace quorvane
