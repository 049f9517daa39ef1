import QtQuick
import Quorvane.UiKit

// Sample screen: the popup header's title pills, metrics and refresh button states.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    spacing: 16

    Row {
        spacing: 10
        PopupTitlePill { objectName: "homePill"; theme: root.theme; title: "Home"; systemImage: "house.fill" }
        PopupTitlePill { theme: root.theme; title: "Settings" }
        MenuBarControlsExplainerTitle { objectName: "controlsTitle"; theme: root.theme; title: "Controls" }
    }

    Row {
        spacing: 8
        MenuBarDailyHomeHeaderMetric {
            objectName: "streakMetric"
            theme: root.theme
            systemImage: "flame.fill"
            color: "#D49B0E"
            lightColor: "#B07E06"
            value: "12"
            accessibleLabel: "Streak 12 days"
        }
        MenuBarDailyHomeHeaderMetric {
            objectName: "xpMetric"
            theme: root.theme
            systemImage: "star.fill"
            color: "#A7D8B4"
            lightColor: "#10201E"
            value: "1.23k"
            accessibleLabel: "1.23k XP"
        }
    }

    Row {
        spacing: 6
        MenuBarSocialRefreshButton { theme: root.theme; clock: root.clock; refreshState: MenuBarSocialRefresh.Idle }
        MenuBarSocialRefreshButton { objectName: "refreshing"; theme: root.theme; clock: root.clock; refreshState: MenuBarSocialRefresh.Refreshing }
        MenuBarSocialRefreshButton { theme: root.theme; clock: root.clock; refreshState: MenuBarSocialRefresh.Completed }
    }
}
