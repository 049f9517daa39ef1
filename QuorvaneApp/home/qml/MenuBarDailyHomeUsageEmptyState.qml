import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// What the usage card shows before anything was tracked; it keeps the card at a steady height.
Item {
    id: root

    required property ViewTheme theme

    implicitHeight: Math.max(150, column.implicitHeight)

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 6

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "clock.arrow.trianglehead.counterclockwise.rotate.90"
            side: 22
            tint: root.theme.secondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No tracked activity yet")
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Once one of your covered sites becomes active, it will show here.")
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.theme.secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
