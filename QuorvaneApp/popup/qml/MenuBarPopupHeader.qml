import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The bar across the top of the popup: navigation and the streak and XP figures on home; elsewhere a back button,
// the page's title and the page's own action, the title kept centred by two equal side slots.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    readonly property MenuBarPopupHeaderModel header: viewModel.header

    Item {
        objectName: "homeLayout"
        anchors.fill: parent
        visible: root.header.isHomeLayout

        Row {
            objectName: "navigationGroup"
            width: root.header.navigationSlotWidth
            height: parent.height
            spacing: 4

            Repeater {
                model: root.header.navigationButtons

                // qmllint disable unqualified
                // Qt 6.4's linter does not see that a delegate shares this file's ids.
                delegate: PopupChromeButton {
                    required property menuBarPopupHeaderButton modelData
                    objectName: modelData.identifier
                    anchors.verticalCenter: parent.verticalCenter
                    width: modelData.width
                    height: modelData.height
                    theme: root.theme
                    clock: root.clock
                    symbol: modelData.symbol
                    symbolSize: modelData.symbolSize
                    tooltip: modelData.tooltip
                    tooltipAlignment: modelData.tooltipAlignment
                    Accessible.name: modelData.accessibleName
                    onClicked: root.viewModel.activateHeaderAction(modelData.action)
                }
            }
        }

        MenuBarDailyHomePeriodPicker {
            anchors.centerIn: parent
            width: root.header.periodPickerWidth
            theme: root.theme
            selection: root.viewModel.homePeriod
            onSelected: (period) => root.viewModel.selectHomePeriod(period)
        }

        Row {
            objectName: "metricsGroup"
            anchors.right: parent.right
            height: parent.height
            spacing: 7

            Repeater {
                model: [root.header.streak, root.header.xp]

                delegate: MenuBarPopupHeaderMetricButton {
                    required property menuBarPopupHeaderMetric modelData
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    clock: root.clock
                    metric: modelData
                    onClicked: root.viewModel.activateHeaderAction(modelData.action)
                }
            }
        }
    }

    Item {
        objectName: "pageLayout"
        anchors.fill: parent
        visible: !root.header.isHomeLayout

        PopupChromeButton {
            objectName: root.header.backButton.identifier
            anchors.verticalCenter: parent.verticalCenter
            width: root.header.backButton.width
            height: root.header.backButton.height
            theme: root.theme
            clock: root.clock
            symbol: root.header.backButton.symbol
            symbolSize: root.header.backButton.symbolSize
            tooltip: root.header.backButton.tooltip
            Accessible.name: root.header.backButton.accessibleName
            onClicked: root.viewModel.goBack()
        }

        MenuBarPopupHeaderTitle {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (root.header.pageSlotWidth + 10))
            viewModel: root.viewModel
            theme: root.theme
        }

        MenuBarPopupHeaderPageAction {
            anchors.right: parent.right
            width: root.header.pageSlotWidth
            height: parent.height
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
        }
    }
}
