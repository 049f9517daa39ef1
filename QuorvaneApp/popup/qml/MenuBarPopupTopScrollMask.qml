import QtQuick
import Quorvane.UiKit

// Masks the popup's pages under the header: what scrolls into the band's upper 60 %, and anything level with the
// header, is hidden, and the rest of the band fades it in.
MenuBarPopupScrollMaskFrame {
    property real bandHeight: 0

    topBand: bandHeight
    topHidden: MenuBarPopupChromeStyles.topMaskHiddenHeight(bandHeight)
}
