import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The month's streak calendar: a legend, Monday-first weekday initials and one cell per day with its score.
Column {
    id: root

    required property ViewTheme theme
    required property list<menuBarDailyHomeMonthCell> cells
    property real columnSpacing: 2

    signal daySelected(int dayIndex)

    objectName: "dailyHomeMonthCalendar"
    spacing: 8

    MenuBarDailyHomeCalendarLegend {
        anchors.right: parent.right
        theme: root.theme
    }

    Row {
        spacing: root.columnSpacing
        Repeater {
            model: MenuBarDailyHomeLooks.weekdayInitials
            delegate: Text {
                required property string modelData
                // qmllint disable unqualified
                width: (root.width - 6 * root.columnSpacing) / 7
                font.family: root.theme.fontFamily
                color: root.theme.secondary
                // qmllint enable unqualified
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
    }

    Grid {
        columns: 7
        columnSpacing: root.columnSpacing
        rowSpacing: 8
        Repeater {
            model: root.cells
            delegate: MenuBarDailyHomeBandCalendarCell {
                required property menuBarDailyHomeMonthCell modelData
                // qmllint disable unqualified
                width: (root.width - 6 * root.columnSpacing) / 7
                theme: root.theme
                onPicked: root.daySelected(modelData.dayIndex)
                // qmllint enable unqualified
                cell: modelData
            }
        }
    }
}
