import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// A card that opens the product website's mission page in the browser; a click anywhere on it opens the page.
PopupCard {
    id: root

    required property MenuBarDailyHomeViewModel model

    objectName: "dailyHomeMissionCard"
    cornerRadius: 20
    padding: 16
    spacing: 14
    Accessible.role: Accessible.Link
    Accessible.name: qsTr("Why Quorvane exists")
    Accessible.description: qsTr("Opens the Quorvane mission in your browser")
    Accessible.onPressAction: root.model.openMission()

    TapHandler {
        onTapped: root.model.openMission()
    }

    Row {
        width: root.contentWidth
        spacing: 12

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "book.closed.fill"
            side: 20
            width: 28
            tint: root.theme.secondary
        }
        Column {
            width: root.contentWidth - 28 - 12 * 3
            spacing: 2
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: qsTr("Why Quorvane exists")
                font.family: root.theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: root.theme.primary
            }
            Text {
                text: qsTr("Read our mission")
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.theme.secondary
            }
        }
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.up.right"
            side: 12
            tint: root.theme.secondary
        }
    }
}
