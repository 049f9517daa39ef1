import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// "Trends": 7 or 30 days of stacked bars per target, with the average or a focused day's total and a legend.
PopupCard {
    id: root

    required property MenuBarDailyHomeUsageTrendCardModel model

    objectName: "dailyHomeTrendCard"
    cornerRadius: 20
    padding: 16
    spacing: 14
    Item {
        width: root.contentWidth
        implicitHeight: 30
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Trends")
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        MenuBarDailyHomeUsageTrendRangePicker {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            model: root.model
        }
    }

    Item {
        objectName: "dailyHomeTrendHeadline"
        width: root.contentWidth
        height: 17
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.model.hasFocusedDay
            Text {
                text: root.model.averageLabel
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.theme.secondary
            }
            Text {
                text: root.model.shownTargetsSummary
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.theme.primary
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.model.hasFocusedDay
            text: root.model.focusedDateText
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.theme.secondary
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "dailyHomeTrendValue"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.headlineValue
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.theme.primary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AbstractButton {
                id: clear
                objectName: "dailyHomeTrendClear"
                visible: root.model.hasFocusedDay
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Clear selected day")
                Accessible.onPressAction: clear.clicked()
                onClicked: root.model.clearSelectedDay()
                contentItem: SymbolImage {
                    symbol: "xmark.circle.fill"
                    side: 13
                    tint: root.theme.secondary
                }
                background: Item {}
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: root.model.hasFocusedDay
        onActivated: root.model.clearSelectedDay()
    }

    MenuBarDailyHomeUsageTrendPlot {
        width: root.contentWidth
        theme: root.theme
        model: root.model
    }

    MenuBarDailyHomeUsageTrendLegend {
        width: root.contentWidth
        theme: root.theme
        model: root.model
    }
}
