import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// Guards deleting the edited control behind a button held for three seconds.
MenuBarControlComposerCard {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property string message

    signal deleteConfirmed
    signal cancelled

    objectName: "composerDeleteConfirmation"
    radius: 20
    Accessible.role: Accessible.Dialog
    Accessible.name: MenuBarControlComposerCopy.deleteTitle

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: MenuBarControlComposerCopy.deleteTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.look.ink
        }
        Text {
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.look.secondaryInk
            wrapMode: Text.WordWrap
        }
    }

    RowLayout {
        width: parent.width
        spacing: 10

        MenuBarHoldProgressAction {
            id: hold
            objectName: "composerDeleteHold"
            Layout.fillWidth: true
            theme: root.theme
            clock: root.clock
            title: MenuBarControlComposerCopy.deleteControl
            holdTitle: MenuBarControlComposerCopy.holdToDelete
            holdDuration: MenuBarControlComposerCopy.deleteHoldDuration
            buttonHeight: 40
            onActivated: root.deleteConfirmed()
        }
        PopupActionButton {
            objectName: "composerDontDelete"
            theme: root.theme
            text: MenuBarControlComposerCopy.dontDelete
            onClicked: root.cancelled()
        }
    }
}
