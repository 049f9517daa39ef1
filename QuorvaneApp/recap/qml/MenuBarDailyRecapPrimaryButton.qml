import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Recap

// The recap pages' "Continue": a filled capsule the width of the page that shrinks a little while pressed.
AbstractButton {
    id: root

    required property ViewTheme theme

    implicitHeight: MenuBarDailyRecapStyles.primaryButtonHeight
    focusPolicy: Qt.StrongFocus
    scale: down ? MenuBarDailyRecapStyles.pressedScale : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()

    Behavior on scale { NumberAnimation { duration: MenuBarDailyRecapStyles.pressDuration; easing.type: Easing.OutQuad } }

    background: Rectangle {
        radius: height / 2
        color: root.theme.recap.primaryButtonFill
        border.width: root.visualFocus ? 2 : 0
        border.color: root.theme.primary
    }

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: root.theme.recap.primaryButtonText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
