import QtQuick
import Quorvane.UiKit

// "Used last time" on the corner of the sign-in provider used last: white on black on a primary button, the
// scheme's primary ink on white elsewhere; on white the ink stays dark in a dark scheme, whose own primary ink would be
// white on white.
Rectangle {
    id: root

    required property ViewTheme theme
    required property bool isPrimary
    /// The primary ink of the scheme the badge sits in, where that is not the theme's own.
    property color primaryInk: theme.primary

    width: label.implicitWidth + 14
    height: label.implicitHeight + 6
    radius: height / 2
    color: isPrimary ? "black" : "white"
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        text: "Used last time"
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: root.isPrimary ? "white" : (root.theme.isDark ? "#212122" : root.primaryInk)
    }
}
