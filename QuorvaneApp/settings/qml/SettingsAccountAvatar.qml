import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The account's picture in a 30-point circle, or the initials on a quiet disc while there is none.
Item {
    id: root

    required property ViewTheme theme
    required property string initials
    required property SettingsAccountAvatarLoader loader
    readonly property settingsLook look: theme.settings

    implicitWidth: 30
    implicitHeight: 30
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.look.avatarFill
        visible: !root.loader.hasImage

        Text {
            anchors.centerIn: parent
            text: root.initials
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.theme.primary
        }
    }

    SettingsAccountAvatarItem {
        anchors.fill: parent
        visible: root.loader.hasImage
        loader: root.loader
    }
}
