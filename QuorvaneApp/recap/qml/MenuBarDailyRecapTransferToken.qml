import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The score's XP as a number: large under the gauge ("95%"), or compact as the pill that flies into the XP bar
// ("+95 XP").
Item {
    id: root

    required property ViewTheme theme
    required property string numberText
    required property string suffix
    property bool isCompact: false

    implicitWidth: row.implicitWidth + (isCompact ? 20 : 0)
    implicitHeight: isCompact ? 26 : 66

    Rectangle {
        anchors.fill: parent
        visible: root.isCompact
        radius: height / 2
        color: MenuBarDailyRecapStyles.mistBlue
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.isCompact ? 3 : 2

        Text {
            id: number
            text: root.numberText
            font.family: root.theme.fontFamily
            font.pixelSize: root.isCompact ? 13 : 57
            font.weight: Font.Bold
            color: root.isCompact ? Qt.rgba(0, 0, 0, 0.78) : root.theme.primary
        }

        Text {
            anchors.baseline: number.baseline
            text: root.suffix
            font.family: root.theme.fontFamily
            font.pixelSize: root.isCompact ? 10 : 18
            font.weight: Font.Bold
            color: root.isCompact ? Qt.rgba(0, 0, 0, 0.68) : root.theme.recap.xpGainInk
        }
    }
}
