import QtQuick
import Quorvane.UiKit

// Sample screen: the brand mark in its sizes and styles.
Row {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    spacing: 20

    MenuBarLogoView { objectName: "welcomeMark"; theme: root.theme; width: 48; height: 48; color: root.theme.isDark ? "white" : "black" }
    MenuBarLogoView { theme: root.theme; width: 14; height: 19; color: root.theme.primary }
    MenuBarLogoView { theme: root.theme; width: 96; height: 96; color: "#D49B0E" }
    MenuBarLogoView { objectName: "statusOn"; theme: root.theme; width: 22; height: 22; color: "black"; style: MenuBarLogoItem.StatusItem }
    MenuBarLogoView { theme: root.theme; width: 22; height: 22; color: "black"; style: MenuBarLogoItem.StatusItem; isMonitoringEnabled: false }
}
