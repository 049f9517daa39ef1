import QtQuick
import Quorvane.UiKit

// One caption row of the XP bar: a secondary text at the leading edge and another at the trailing edge.
Item {
    id: root

    required property ViewTheme theme
    required property string leadingText
    required property string trailingText
    required property color trailingColour

    implicitHeight: leading.implicitHeight

    Text {
        id: leading
        width: parent.width - trailing.implicitWidth - 8
        elide: Text.ElideRight
        text: root.leadingText
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: root.theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: trailing
        anchors.right: parent.right
        text: root.trailingText
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: root.trailingColour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
