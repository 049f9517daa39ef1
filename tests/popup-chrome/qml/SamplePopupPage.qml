import QtQuick
import Quorvane.UiKit

// Sample screen: a popup page with a header and a few rows, for trays and toasts to lie over.
Item {
    id: root

    required property ViewTheme theme
    // Clicks that reach the page.
    property int clicks: 0

    MenuBarPopupMaterial {
        anchors.fill: parent
        theme: root.theme
        radius: 12
        border.width: 1
        border.color: root.theme.materialEdge
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicks += 1
    }

    Column {
        x: 20
        y: 18
        width: parent.width - 40
        spacing: 14

        Row {
            spacing: 8
            PopupTitlePill { theme: root.theme; title: "Settings"; systemImage: "gearshape" }
            MenuBarDailyHomeHeaderMetric {
                theme: root.theme
                systemImage: "flame.fill"
                color: "#D49B0E"
                lightColor: "#B07E06"
                value: "12"
                accessibleLabel: "Streak 12 days"
            }
        }

        Repeater {
            model: ["Browser blocking", "Launch at login", "Daily recap", "Analytics sharing", "Account"]

            delegate: Rectangle {
                required property string modelData

                width: parent ? parent.width : 0
                height: 52
                radius: 14
                color: root.theme.actionButton.secondaryFill
                border.width: 1
                border.color: root.theme.actionButton.secondaryOutline

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData
                    color: root.theme.primary
                    font.family: root.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
        }
    }
}
