#include "controls/menu-bar-controls-styles.h"

namespace quorvane {

int MenuBarControlsStyles::statusDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 220;
}

int MenuBarControlsStyles::cardDuration(bool animatesCardChanges, bool reducesMotion)
{
    // The cards' spring (response 0.24 s, damping 0.85) has settled after about this long.
    return animatesCardChanges && !reducesMotion ? 280 : 0;
}

int MenuBarControlsStyles::actionAreaDuration(bool reducesMotion)
{
    return reducesMotion ? 0 : 220;
}

QColor MenuBarControlsStyles::faded(const QColor &color, double opacity)
{
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

} // namespace quorvane
