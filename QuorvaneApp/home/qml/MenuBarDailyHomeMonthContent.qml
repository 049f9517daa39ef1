import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The month page: the streak calendar, then the month's usage.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeViewModel model

    objectName: "dailyHomeMonthContent"
    spacing: 16

    MenuBarDailyHomeMonthCalendar {
        width: parent.width
        theme: root.theme
        cells: root.model.monthCells
        columnSpacing: 2
        onDaySelected: dayIndex => root.model.selectDay(dayIndex)
    }

    MenuBarDailyHomeUsageWidget {
        width: parent.width
        theme: root.theme
        rows: root.model.monthUsageRows
        trackedTotal: root.model.monthTrackedTotal
    }
}
