import QtQuick
import Quorvane.UiKit

// Fades the scrolling view placed inside it out at both ends, over an 80-point band at each.
MenuBarPopupScrollMaskFrame {
    topBand: MenuBarPopupChromeStyles.verticalScrollMaskBand
    bottomBand: MenuBarPopupChromeStyles.verticalScrollMaskBand
}
