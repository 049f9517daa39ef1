/*
 * Picks the colours of the popup's text, icon and segmented-tab buttons for the dark or light
 * appearance. The `make` functions fill their structs by position, so the values must keep the
 * order in which the members are declared.
 */
#include "popup-button-styles.h"

#include "popup-chrome/popup-palette.h"

namespace quorvane {

using namespace PopupPalette;

namespace {

constexpr double pressedFillFactor = 1.2;

} // namespace

// The primary button inverts the appearance: dark text on a near-white fill when dark, white text
// on a dark fill when light.
PopupActionButtonLook PopupActionButtonLook::make(bool isDark)
{
    if (isDark) {
        return {withOpacity(inkBlack(), 0.86), white(0.96), white(0.18), secondaryLabel(true), white(0.04), white(0.1)};
    }
    return {white(1.0), inkBlack(), withOpacity(inkBlack(), 0.18), secondaryLabel(false), white(0.22), black(0.06)};
}

PopupChromeButtonLook PopupChromeButtonLook::make(bool isDark)
{
    const QColor primary = isDark ? white(1.0) : black(1.0);
    const QColor tooltipFill = isDark ? QColor(0x32, 0x32, 0x35) : QColor(0xfb, 0xfb, 0xfc);
    return {secondaryLabel(isDark), withOpacity(primary, 0.08), primaryLabel(isDark), tooltipFill,
        withOpacity(primary, 0.1), black(0.14)};
}

PopupSegmentedTabLook PopupSegmentedTabLook::make(bool isDark)
{
    return {isDark ? white(0.9) : black(0.82), withOpacity(secondaryLabel(isDark), 0.88),
        isDark ? white(0.06) : black(0.05), isDark ? white(0.14) : white(0.9)};
}

QColor PopupButtonStyles::pressedFill(const QColor &fill) const
{
    return withOpacity(fill, pressedFillFactor);
}

} // namespace quorvane
