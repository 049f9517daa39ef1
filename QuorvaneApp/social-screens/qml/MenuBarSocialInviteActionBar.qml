import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// The floating bar over the bottom of the Social tab that invites friends.
Item {
    id: root

    required property ViewTheme theme
    required property string title
    required property string accessibleName
    readonly property menuBarSocialLook look: theme.social

    signal openInvite

    implicitHeight: 118

    AbstractButton {
        id: button
        objectName: "socialInviteButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 12
        height: 42
        focusPolicy: Qt.NoFocus
        text: root.title
        scale: down ? MenuBarSocialStyles.pressedScale : 1
        Accessible.role: Accessible.Button
        Accessible.name: root.accessibleName
        Accessible.onPressAction: root.openInvite()
        onClicked: root.openInvite()

        Behavior on scale {
            NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
        }

        background: Rectangle {
            radius: height / 2
            color: root.look.inviteFill
            opacity: button.down ? MenuBarSocialStyles.pressedFillOpacity : 1
            border.width: 1
            border.color: root.look.inviteStroke
        }

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "person.crop.circle.badge.plus"
                    side: 17
                    tint: root.look.inviteLabel
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.text
                    font.family: root.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: root.look.inviteLabel
                }
            }
        }
    }
}
