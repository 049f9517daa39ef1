import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// A person's round avatar: the monogram over a gradient of the person's own hue.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarSocialAvatarLook avatar
    readonly property menuBarSocialLook look: theme.social

    implicitWidth: 30
    implicitHeight: 30
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        border.width: 1
        border.color: root.look.avatarBorder
        gradient: Gradient {
            GradientStop { position: 0; color: root.avatar.gradientStart }
            GradientStop { position: 1; color: root.avatar.gradientEnd }
        }
    }

    Text {
        anchors.centerIn: parent
        text: root.avatar.initials
        textFormat: Text.PlainText
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        color: "white"
    }

    // Already round and small: the picture covers the monogram once it has arrived.
    Image {
        anchors.fill: parent
        visible: status === Image.Ready
        source: root.avatar.pictureSource
        sourceSize.width: 60
        sourceSize.height: 60
        cache: false
        smooth: true
    }
}
