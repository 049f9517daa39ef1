import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The running control's way into its details: a chevron on a faint circle.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property string accessibleName

    objectName: "openControl"
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        radius: width / 2
        color: MenuBarControlsStyles.faded(root.theme.primary, root.down ? 0.1 : 0.055)
    }

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            symbol: "chevron.right"
            tint: MenuBarControlsStyles.faded(root.theme.primary, 0.7)
            side: 16
        }
    }
}
