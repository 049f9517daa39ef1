import QtQuick
import Quorvane.UiKit

// Masks the scrolling view placed inside it at its top and bottom edges: what scrolls into the hidden part of an
// edge band is clipped away, and the band's ramp fades the content in. Clipping and a gradient of the backdrop's
// colour work under every renderer, the software one included; a band of height 0 leaves its edge as it is.
Item {
    id: root

    required property ViewTheme theme
    property real topBand: 0
    property real bottomBand: 0
    default property alias content: viewport.data
    // The popup's top mask hides more of its band, down to the header's bottom edge.
    property real topHidden: topBand * MenuBarPopupChromeStyles.scrollEdgeHiddenShare
    readonly property real bottomHidden: bottomBand * MenuBarPopupChromeStyles.scrollEdgeHiddenShare

    Item {
        id: window
        y: root.topHidden
        width: parent.width
        height: Math.max(0, parent.height - root.topHidden - root.bottomHidden)
        clip: root.topHidden > 0 || root.bottomHidden > 0

        Item {
            id: viewport
            y: -window.y
            width: root.width
            height: root.height
        }
    }

    MenuBarPopupScrollEdgeMask {
        objectName: "scrollEdgeTop"
        width: parent.width
        visible: bandHeight > 0
        theme: root.theme
        bandHeight: root.topBand
        hiddenHeight: root.topHidden
    }

    MenuBarPopupScrollEdgeMask {
        objectName: "scrollEdgeBottom"
        y: parent.height - height
        width: parent.width
        visible: bandHeight > 0
        theme: root.theme
        isBottomEdge: true
        bandHeight: root.bottomBand
        hiddenHeight: root.bottomHidden
    }
}
