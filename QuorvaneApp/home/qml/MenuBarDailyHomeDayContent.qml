import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The day page: score, activity, the trend when there is enough of it, usage, impact and the mission card.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeViewModel model

    objectName: "dailyHomeDayContent"
    spacing: 16

    MenuBarDailyHomeScoreHero {
        width: parent.width
        theme: root.theme
        model: root.model.scoreHero
    }

    MenuBarDailyHomeActivity {
        width: parent.width
        theme: root.theme
        bars: root.model.activityBars
    }

    MenuBarDailyHomeUsageTrendCard {
        width: parent.width
        visible: root.model.usageTrend.isShown
        theme: root.theme
        model: root.model.usageTrend
    }

    MenuBarDailyHomeUsageWidget {
        width: parent.width
        theme: root.theme
        rows: root.model.dayUsageRows
        trackedTotal: root.model.dayTrackedTotal
    }

    MenuBarDailyHomeImpactWidget {
        width: parent.width
        theme: root.theme
        funnels: root.model.funnels
    }

    MenuBarDailyHomeMissionWidget {
        width: parent.width
        theme: root.theme
        model: root.model
    }
}
