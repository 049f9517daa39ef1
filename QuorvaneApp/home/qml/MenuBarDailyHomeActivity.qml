import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Your day": one bar per hour, split into controlled and uncontrolled time of the part of the hour that passed.
Column {
    id: root

    required property ViewTheme theme
    required property list<menuBarDailyHomeActivityBar> bars
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeActivity"
    spacing: 10

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 9

        Text {
            text: "Your day"
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.look.activityTitle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle {
            width: 3
            height: 3
            radius: 1.5
            anchors.verticalCenter: parent.verticalCenter
            color: root.theme.secondary
        }
        Text {
            text: "Controlled websites"
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.look.activityControlled
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        width: parent.width
        height: MenuBarDailyHomeLooks.activityChartHeight

        Repeater {
            model: [0, 0.5, 1]
            delegate: Rectangle {
                // qmllint disable unqualified
                required property real modelData
                width: parent.width
                height: 1
                y: modelData * (parent.height - 1)
                color: root.theme.secondary
                opacity: modelData === 0.5 ? 0.12 : 0.18
                // qmllint enable unqualified
            }
        }

        Row {
            id: barRow
            anchors.fill: parent
            spacing: 3

            // The bars stay as the day's figures change (every opening of the popup brings new ones): each bar
            // takes its hour's figures afresh, where a new list as the model would make all 24 again.
            Repeater {
                model: root.bars.length
                delegate: MenuBarDailyHomeActivityBarView {
                    required property int index
                    // qmllint disable unqualified
                    width: (barRow.width - 23 * barRow.spacing) / 24
                    theme: root.theme
                    bar: root.bars[index]
                    // qmllint enable unqualified
                    height: parent.height
                    objectName: "dailyHomeActivityHour-" + bar.hour
                }
            }
        }
    }

    Item {
        width: parent.width
        height: 12

        Repeater {
            model: [["6 AM", 6], ["Noon", 12], ["6 PM", 18]]
            delegate: Text {
                // qmllint disable unqualified
                required property var modelData
                x: parent.width * modelData[1] / 24 - width / 2
                anchors.verticalCenter: parent.verticalCenter
                text: modelData[0]
                font.family: root.theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.Medium
                color: root.theme.secondary
                // qmllint enable unqualified
            }
        }
    }
}
