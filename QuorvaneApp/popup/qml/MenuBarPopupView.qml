import QtQuick
import Quorvane.UiKit

// The popup's root: every page, tray and card of the popup lives inside this item.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction

    MenuBarPopupMaterial {
        anchors.fill: parent
        theme: root.theme
        radius: 12
        border.width: 1
        border.color: root.theme.materialEdge
    }
}
