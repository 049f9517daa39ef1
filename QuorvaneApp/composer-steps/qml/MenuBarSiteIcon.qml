import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// A site's icon in a square: the first letter of its name until the site's own icon is known.
Rectangle {
    id: root

    required property ViewTheme theme
    property string domain
    property string displayName
    property real side: 18

    width: side
    height: side
    radius: side / 4
    color: MenuBarControlStepStyles.ink(theme.ink, 0.1)
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: root.displayName.trim().charAt(0).toUpperCase()
        font.family: root.theme.fontFamily
        font.pixelSize: root.side * 0.6
        font.weight: Font.DemiBold
        color: MenuBarControlStepStyles.ink(root.theme.ink, 0.7)
    }
}
