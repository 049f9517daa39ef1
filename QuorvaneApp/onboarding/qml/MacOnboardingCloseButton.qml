import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Onboarding

// The small round close button in the window's corner.
AbstractButton {
    id: root

    required property macOnboardingPalette look

    width: 26
    height: 26
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: "Close onboarding"
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        radius: width / 2
        color: root.look.closeFill
        border.width: 1
        border.color: root.visualFocus ? root.look.primaryText : root.look.closeOutline
    }

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            symbol: "xmark"
            side: 11
            tint: root.look.secondaryText
        }
    }
}
