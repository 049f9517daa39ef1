import QtQuick
import Quorvane.UiKit

// Sample screen: the control actions menu in both faces, a menu with a checkmark column and a share button.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter presenter
    required property list<menuBarNativeMenuItem> scheduleItems

    width: 446
    height: 330

    Row {
        x: 24
        y: 16
        spacing: 16

        MenuBarNativeActionMenuButton {
            objectName: "chromeActions"
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            allowsEditing: true
            canAddTargets: true
            canRestart: true
            canDelete: true
        }

        MenuBarNativeActionMenuButton {
            objectName: "primaryActions"
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            primarySymbol: "arrow.clockwise"
            allowsEditing: true
            canDelete: true
        }

        MenuBarNativeMenuButton {
            objectName: "scheduleEnd"
            width: 150
            height: 36
            theme: root.theme
            interaction: root.interaction
            menuWidth: 176
            items: root.scheduleItems
            background: Rectangle {
                radius: 8
                color: root.theme.actionButton.secondaryFill
                border.width: 1
                border.color: root.theme.actionButton.secondaryOutline
            }
            contentItem: Text {
                text: "Ends on a date"
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
            }
        }

        MenuBarShareButton {
            objectName: "share"
            theme: root.theme
            interaction: root.interaction
            presenter: root.presenter
            item: "https://quorvane.app/challenge/ABCDEF123456"
            implicitWidth: 92
            implicitHeight: 36
            background: Rectangle {
                radius: height / 2
                color: root.theme.actionButton.secondaryFill
                border.width: 1
                border.color: root.theme.actionButton.secondaryOutline
            }
            contentItem: Row {
                spacing: 6
                leftPadding: 14
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "square.and.arrow.up"
                    side: 15
                    tint: root.theme.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Share"
                    color: root.theme.primary
                    font.family: root.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
