import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// Asks before the unsaved changes of an edited control are thrown away.
MenuBarControlComposerCard {
    id: root

    required property ViewTheme theme
    required property MenuBarControlComposerViewModel viewModel

    objectName: "composerDiscardConfirmation"
    radius: 20
    Accessible.role: Accessible.Dialog
    Accessible.name: MenuBarControlComposerCopy.discardTitle

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: MenuBarControlComposerCopy.discardTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.look.ink
        }
        Text {
            width: parent.width
            text: MenuBarControlComposerCopy.discardMessage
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

        PopupActionButton {
            objectName: "composerKeepEditing"
            theme: root.theme
            isPrimary: true
            text: MenuBarControlComposerCopy.keepEditing
            onClicked: root.viewModel.keepEditing()
        }
        PopupActionButton {
            objectName: "composerConfirmDiscard"
            theme: root.theme
            text: MenuBarControlComposerCopy.discard
            onClicked: root.viewModel.confirmDiscard()
        }
        Item { Layout.fillWidth: true }
    }
}
