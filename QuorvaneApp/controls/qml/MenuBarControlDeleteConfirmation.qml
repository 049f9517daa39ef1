import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Delete this control?": a hold of three seconds deletes, "Don't delete" closes the confirmation.
Rectangle {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarControlDetailsViewModel viewModel

    signal deleteControl

    objectName: "deleteConfirmation"
    implicitHeight: column.implicitHeight + 2 * MenuBarControlsStyles.popupCardPadding
    radius: MenuBarControlsStyles.detailsCardRadius
    color: root.theme.windowBackground
    border.width: 1
    border.color: theme.materialEdge

    Column {
        id: column
        x: MenuBarControlsStyles.popupCardPadding
        y: MenuBarControlsStyles.popupCardPadding
        width: parent.width - 2 * MenuBarControlsStyles.popupCardPadding
        spacing: 10

        Text {
            width: parent.width
            text: root.viewModel.deleteTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            text: root.viewModel.deleteMessage
            wrapMode: Text.WordWrap
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            color: root.theme.secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        MenuBarHoldProgressAction {
            objectName: "deleteHold"
            width: parent.width
            theme: root.theme
            clock: root.clock
            title: root.viewModel.deleteHoldActionTitle
            holdTitle: root.viewModel.deleteHoldTitle
            holdDuration: 3
            buttonHeight: 40
            onActivated: root.deleteControl()
        }

        PopupActionButton {
            objectName: "keepControl"
            width: parent.width
            theme: root.theme
            text: root.viewModel.keepTitle
            onClicked: root.viewModel.cancelDeleteConfirmation()
        }
    }
}
