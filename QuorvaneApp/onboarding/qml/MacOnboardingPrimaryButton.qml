import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Onboarding

// The filled capsule of a page's main action: white on dark, ink on light. Whether it looks enabled is the
// caller's `isEnabledLook`, which fades the colours and stops the press shrink; whether it acts is `enabled`.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    property bool isEnabledLook: true

    padding: 0
    focusPolicy: Qt.StrongFocus
    scale: down && isEnabledLook ? MacOnboardingLook.pressedScale : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    Behavior on scale {
        NumberAnimation { duration: root.motion.press; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: root.look.primaryText

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.look.primaryButtonFill
            opacity: root.isEnabledLook ? 1 : MacOnboardingLook.disabledFillOpacity
        }
    }

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: root.look.primaryButtonText
        opacity: root.isEnabledLook ? 1 : MacOnboardingLook.disabledTextOpacity
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
