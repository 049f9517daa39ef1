import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The month calendar's key to the four decided streak states.
Row {
    id: root

    required property ViewTheme theme

    spacing: 8

    Repeater {
        model: MenuBarDailyHomeLooks.legendStates
        delegate: Row {
            id: item
            required property int modelData
            // qmllint disable unqualified
            readonly property menuBarDailyHomeStreakLook look: root.theme.home.streak(modelData)
            // qmllint enable unqualified
            spacing: 4
            Item {
                width: 10
                height: 10
                anchors.verticalCenter: parent.verticalCenter
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: item.look.symbol
                    side: 8
                    tint: item.look.symbolColor
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: MenuBarDailyHomeLooks.legendTitle(item.modelData)
                // qmllint disable unqualified
                font.family: root.theme.fontFamily
                color: root.theme.secondary
                // qmllint enable unqualified
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
    }
}
