import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The sheet that asks for the beta access word, over the dimmed popup. Return submits, Escape cancels wherever the
// focus is inside the sheet; a refused word keeps the sheet up with a message under the field.
Popup {
    id: root

    required property ViewTheme theme
    required property SettingsBetaUpdatesModel viewModel
    readonly property settingsLook look: theme.settings
    // The trays' scrim and card shadow: drawn without effects, so that the software renderer shows them too.
    readonly property menuBarPopupTrayLook trayLook: theme.tray

    objectName: "betaEnrollmentSheet"
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    // 440 points, narrower in a popup that has less room.
    width: parent ? Math.min(440, parent.width - 24) : 440
    padding: 24
    modal: true
    focus: true
    visible: viewModel.presentsEnrollmentSheet
    // The model alone opens and closes the sheet; Escape asks it to.
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        objectName: "betaEnrollmentScrim"
        // Keeps to the popup's rounded shape: the panel's corners stay clear.
        radius: MenuBarPopupChromeStyles.popupCornerRadius
        // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the component is created
        // in this file's context.
        // qmllint disable unqualified
        color: root.trayLook.scrim
    }

    background: Item {
        objectName: "betaEnrollmentCard"

        MenuBarPopupTrayShadow {
            x: -extent
            y: -extent + drop
            width: parent.width + 2 * extent
            height: parent.height + 2 * extent
            color: root.trayLook.shadow
            cornerRadius: 14
            blurRadius: MenuBarPopupTrayStyles.shadowRadius
            drop: MenuBarPopupTrayStyles.shadowOffset
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: root.look.sheetFill
            border.width: 1
            border.color: root.theme.card.border
        }
    }

    // Escape cancels whatever inside the sheet has the focus: the field, a button, or the sheet itself.
    Shortcut {
        sequence: "Escape"
        enabled: root.opened
        onActivated: root.viewModel.dismissSheet()
    }

    contentItem: Column {
        spacing: 18

        Text {
            text: "Enable beta updates"
            font.family: root.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        TextField {
            objectName: "betaAccessWord"
            width: parent.width
            focus: true
            echoMode: TextInput.Password
            placeholderText: "Beta access word"
            color: root.theme.primary
            placeholderTextColor: root.theme.secondary
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            background: Rectangle {
                implicitHeight: 28
                radius: 6
                color: root.look.fieldFill
                border.width: 1
                border.color: root.look.fieldBorder
            }
            text: root.viewModel.accessWord
            Accessible.name: placeholderText
            onTextEdited: root.viewModel.accessWord = text
            onAccepted: root.viewModel.submit()
        }

        Text {
            objectName: "settings-beta-updates-error"
            visible: root.viewModel.hasValidationMessage
            width: parent.width
            text: root.viewModel.validationMessage
            font.family: root.theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.theme.destructive
            wrapMode: Text.Wrap
        }

        // The buttons are 150 wide, not 190: in the 446-point popup the sheet is 422 wide and holds 374 points
        // inside its padding, and two buttons of 190 with the spacing between them would need 388.
        Row {
            anchors.right: parent.right
            spacing: 8

            PopupActionButton {
                objectName: "betaCancel"
                theme: root.theme
                width: Math.max(150, implicitWidth)
                text: "Cancel"
                onClicked: root.viewModel.dismissSheet()
            }
            PopupActionButton {
                objectName: "betaEnable"
                theme: root.theme
                isPrimary: true
                width: Math.max(150, implicitWidth)
                text: "Enable Beta Updates"
                enabled: root.viewModel.canSubmit
                onClicked: root.viewModel.submit()
            }
        }
    }
}
