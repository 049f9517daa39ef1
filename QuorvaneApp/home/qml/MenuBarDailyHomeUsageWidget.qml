import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The "Screen Time" card: the period's top usage rows with their total, or a note that nothing was tracked yet.
PopupCard {
    id: root

    required property list<menuBarDailyHomeUsageRow> rows
    required property string trackedTotal

    objectName: "dailyHomeUsageCard"
    cornerRadius: 28
    padding: 22
    spacing: 14

    Item {
        width: root.contentWidth
        implicitHeight: title.implicitHeight

        Text {
            id: title
            text: qsTr("Screen Time")
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "dailyHomeUsageTotal"
            anchors.right: parent.right
            anchors.baseline: title.baseline
            text: root.trackedTotal
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Column {
        width: root.contentWidth
        spacing: 10
        visible: root.rows.length > 0

        Repeater {
            model: root.rows

            delegate: MenuBarDailyHomeUsageRowView {
                required property menuBarDailyHomeUsageRow modelData
                // qmllint disable unqualified
                width: root.contentWidth
                theme: root.theme
                // qmllint enable unqualified
                row: modelData
            }
        }
    }

    MenuBarDailyHomeUsageEmptyState {
        objectName: "dailyHomeUsageEmptyState"
        visible: root.rows.length === 0
        width: root.contentWidth
        theme: root.theme
    }
}
