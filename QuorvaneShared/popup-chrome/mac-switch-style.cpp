/*
 * Supplies the switch's geometry by size and its colours by state and scheme, as plain values; the
 * QML singleton's methods only forward to the two make functions.
 */
#include "mac-switch-style.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using namespace PopupPalette;

MacSwitchMetrics MacSwitchMetrics::make(MacSwitchSize size)
{
    switch (size) {
    case MacSwitchSize::Regular:
        return {46.0, 24.0};
    case MacSwitchSize::Compact:
        return {38.0, 22.0};
    }
    // Reached only by a value outside the enumerators, which gets the regular size.
    return {46.0, 24.0};
}

MacSwitchLook MacSwitchLook::make(bool isOn, bool isDark)
{
    const QColor primary = isDark ? white(1.0) : black(1.0);
    const QColor secondary = secondaryLabel(isDark);
    if (isOn) {
        return isDark ? MacSwitchLook {white(0.9), withOpacity(primary, 0.18), black(0.72), black(0.14)}
                      : MacSwitchLook {black(0.88), withOpacity(primary, 0.12), white(1.0), black(0.14)};
    }
    // The initialisers go by position: track, border, knob, knobShadow. Reordering the struct's
    // fields would swap colours without a compile error.
    return isDark ? MacSwitchLook {white(0.12), withOpacity(primary, 0.06), white(0.66), black(0.1)}
                  : MacSwitchLook {withOpacity(secondary, 0.18), withOpacity(primary, 0.06), white(1.0), black(0.1)};
}

MacSwitchMetrics MacSwitchStyles::metrics(MacSwitchSizing::Size size) const
{
    return MacSwitchMetrics::make(size);
}

MacSwitchLook MacSwitchStyles::look(bool isOn, bool isDark) const
{
    return MacSwitchLook::make(isOn, isDark);
}

} // namespace quorvane
