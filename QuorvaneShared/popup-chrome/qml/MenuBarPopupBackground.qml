import QtQuick
import Quorvane.UiKit

// The backdrop behind the whole popup: the material, then a translucent rounded pane with a light edge.
Item {
    id: root

    required property ViewTheme theme
    readonly property popupSurfaceLook look: theme.background

    MenuBarPopupMaterial {
        anchors.fill: parent
        theme: root.theme
        radius: MenuBarPopupChromeStyles.popupCornerRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: MenuBarPopupChromeStyles.popupCornerRadius
        color: root.look.fill
        border.width: 1
        border.color: root.look.border
    }
}
