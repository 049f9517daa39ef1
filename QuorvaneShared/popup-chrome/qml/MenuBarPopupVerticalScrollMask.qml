import QtQuick
import Quorvane.UiKit

// Fades the scrolling view placed inside it out at both ends, over an 80-point band at each. The pages it masks sit
// under the popup's header, so at the top nothing level with the header shows.
MenuBarPopupScrollMaskFrame {
    topBand: MenuBarPopupChromeStyles.verticalScrollMaskBand
    bottomBand: MenuBarPopupChromeStyles.verticalScrollMaskBand
    topHidden: MenuBarPopupChromeStyles.topMaskHiddenHeight(topBand)
}
