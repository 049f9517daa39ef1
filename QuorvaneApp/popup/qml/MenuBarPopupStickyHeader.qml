import QtQuick
import Quorvane.UiKit

// Pins the header at the top of the popup, above the scrolling page: the header at its fixed height, 16 points in
// from each side and `topInset` from the top, with 20 points kept below it.
Item {
    id: root

    property real topInset: MenuBarPopupChromeStyles.headerTopInset
    property real headerHeight: MenuBarPopupChromeStyles.headerHeight
    default property alias content: slot.data

    implicitHeight: topInset + headerHeight + MenuBarPopupChromeStyles.headerBottomPadding

    Item {
        id: slot
        x: MenuBarPopupChromeStyles.pageSidePadding
        y: root.topInset
        width: parent.width - 2 * MenuBarPopupChromeStyles.pageSidePadding
        height: root.headerHeight
    }
}
