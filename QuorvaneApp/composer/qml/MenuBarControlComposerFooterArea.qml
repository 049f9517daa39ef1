import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Under the step: the discard confirmation, the delete confirmation, then the footer's buttons.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel

    spacing: 12

    MenuBarControlComposerConfirmationSlot {
        width: parent.width
        theme: root.theme
        isShown: root.viewModel.isConfirmingDiscard

        MenuBarInlineConfirmation {
            objectName: "composerDiscardConfirmation"
            width: parent.width
            theme: root.theme
            title: MenuBarControlComposerCopy.discardTitle
            message: MenuBarControlComposerCopy.discardMessage
            primaryTitle: MenuBarControlComposerCopy.keepEditing
            secondaryTitle: MenuBarControlComposerCopy.discard
            onPrimaryAction: root.viewModel.keepEditing()
            onSecondaryAction: root.viewModel.confirmDiscard()
        }
    }

    MenuBarControlComposerConfirmationSlot {
        width: parent.width
        theme: root.theme
        isShown: root.viewModel.isConfirmingDelete

        MenuBarDeleteConfirmation {
            width: parent.width
            theme: root.theme
            clock: root.clock
            objectName: "composerDeleteConfirmation"
            title: MenuBarControlComposerCopy.deleteTitle
            message: MenuBarControlComposerCopy.deleteMessage
            deleteTitle: MenuBarControlComposerCopy.deleteControl
            holdTitle: MenuBarControlComposerCopy.holdToDelete
            cancelTitle: MenuBarControlComposerCopy.dontDelete
            holdDuration: MenuBarControlComposerCopy.deleteHoldDuration
            onDeleteConfirmed: root.viewModel.confirmDelete()
            onCancelled: root.viewModel.cancelDelete()
        }
    }

    MenuBarControlComposerFooter {
        width: parent.width
        theme: root.theme
        look: root.look
        viewModel: root.viewModel
    }
}
