import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Onboarding

// The quiet capsule of a page's secondary action ("Back").
AbstractButton {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion

    padding: 0
    focusPolicy: Qt.StrongFocus
    scale: down ? MacOnboardingLook.pressedScale : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    Behavior on scale {
        NumberAnimation { duration: root.motion.press; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: height / 2
        color: root.look.secondaryButtonFill
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.look.primaryText : root.look.secondaryButtonOutline
    }

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: root.look.secondaryButtonText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
