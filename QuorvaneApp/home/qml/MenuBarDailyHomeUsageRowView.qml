import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// One usage row: the site's tile, its name over a bar of its share of the longest row, and its duration.
Row {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeUsageRow row
    readonly property menuBarDailyHomeLook look: theme.home

    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: row.title + ", " + row.durationLabel

    Rectangle {
        width: 28
        height: 28
        radius: 8
        anchors.verticalCenter: parent.verticalCenter
        color: root.look.monogramTile
        border.width: root.row.hasSite ? 1 : 0
        border.color: root.theme.card.border

        Text {
            anchors.centerIn: parent
            text: root.row.monogram
            font.family: root.theme.fontFamily
            font.pixelSize: root.row.hasSite ? 12 : 11
            font.weight: Font.DemiBold
            color: root.row.hasSite ? root.theme.secondary : root.theme.primary
        }
    }

    Item {
        id: bar
        width: root.width - 28 - durationLabel.width - 2 * root.spacing
        height: 30
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            height: 25
            radius: height / 2
            width: MenuBarDailyHomeLooks.capsuleWidth(bar.width, root.row.progress)
            color: root.look.usageCapsule
        }

        Text {
            anchors.fill: parent
            leftPadding: 10
            rightPadding: 10
            verticalAlignment: Text.AlignVCenter
            text: root.row.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.theme.primary
        }
    }

    Text {
        id: durationLabel
        width: Math.max(42, implicitWidth)
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: root.row.durationLabel
        font.family: root.theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: root.theme.secondary
    }
}
