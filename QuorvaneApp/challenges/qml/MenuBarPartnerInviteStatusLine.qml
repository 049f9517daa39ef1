import QtQuick
import Quorvane.Social
import Quorvane.UiKit

// The partner check's status under the invite: at least 38 points tall, the old text fading out as a new one fades in.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarPartnerInviteStepModel viewModel
    required property menuBarPartnerInviteStepLook look

    implicitHeight: Math.max(38, status.implicitHeight)

    Text {
        id: status
        objectName: "inviteStatus"
        width: parent.width
        text: root.viewModel.statusText
        wrapMode: Text.WordWrap
        lineHeight: font.pixelSize + 2 + 4
        lineHeightMode: Text.FixedHeight
        color: root.viewModel.isIdleInstruction ? root.look.idleStatus : root.theme.secondary
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        Behavior on text {
            SequentialAnimation {
                NumberAnimation { target: status; property: "opacity"; to: 0; duration: root.theme.reducesMotion ? 0 : root.viewModel.statusFadeDuration / 2 }
                PropertyAction {}
                NumberAnimation { target: status; property: "opacity"; to: 1; duration: root.theme.reducesMotion ? 0 : root.viewModel.statusFadeDuration / 2 }
            }
        }
    }
}
