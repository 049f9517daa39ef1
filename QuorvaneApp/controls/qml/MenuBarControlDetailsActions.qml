import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The details page's floating action area: the delete confirmation, "Restart", the running session's two
// buttons, or the lone "Challenge a friend", as the view model decides. The outgoing content fades away (taking
// no clicks) as the new one fades in; the confirmation also drops into place from just above.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarControlDetailsViewModel viewModel

    signal challenge
    signal restart
    signal stopSession
    signal deleteControl

    readonly property int shown: viewModel.actionArea
    readonly property int duration: MenuBarControlsStyles.actionAreaDuration(theme.reducesMotion)

    implicitHeight: MenuBarControlsStyles.actionAreaHeight - 12
    height: implicitHeight

    MenuBarControlsSymbolButton {
        objectName: "restartButton"
        opacity: root.shown === MenuBarControlDetailsViewModel.Restart ? 1 : 0
        visible: opacity > 0
        enabled: root.shown === MenuBarControlDetailsViewModel.Restart
        Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
        anchors.bottom: parent.bottom
        width: parent.width
        height: MenuBarControlsStyles.floatingButtonHeight
        theme: root.theme
        isPrimary: true
        text: root.viewModel.restartTitle
        symbol: root.viewModel.restartSymbol
        onClicked: root.restart()
    }

    MenuBarControlsSymbolButton {
        objectName: "challengeButton"
        opacity: root.shown === MenuBarControlDetailsViewModel.Challenge ? 1 : 0
        visible: opacity > 0
        enabled: root.shown === MenuBarControlDetailsViewModel.Challenge
        Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
        anchors.bottom: parent.bottom
        width: parent.width
        height: MenuBarControlsStyles.floatingButtonHeight
        theme: root.theme
        isPrimary: true
        text: root.viewModel.challengeTitle
        symbol: root.viewModel.challengeSymbol
        onClicked: root.challenge()
    }

    Column {
        opacity: root.shown === MenuBarControlDetailsViewModel.SessionActive ? 1 : 0
        visible: opacity > 0
        enabled: root.shown === MenuBarControlDetailsViewModel.SessionActive
        Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 8

        MenuBarControlsSymbolButton {
            objectName: "sessionChallengeButton"
            width: parent.width
            height: MenuBarControlsStyles.floatingButtonHeight
            theme: root.theme
            isPrimary: false
            text: root.viewModel.challengeTitle
            onClicked: root.challenge()
        }

        MenuBarControlsSymbolButton {
            objectName: "stopSessionButton"
            width: parent.width
            height: MenuBarControlsStyles.floatingButtonHeight
            theme: root.theme
            isPrimary: true
            text: root.viewModel.stopSessionTitle
            onClicked: root.stopSession()
        }
    }

    MenuBarDeleteConfirmation {
        id: confirmation
        objectName: "deleteConfirmation"
        opacity: root.shown === MenuBarControlDetailsViewModel.DeleteConfirmation ? 1 : 0
        visible: opacity > 0
        enabled: root.shown === MenuBarControlDetailsViewModel.DeleteConfirmation
        Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
        transform: Translate { y: -MenuBarControlsStyles.confirmationDrop * (1 - confirmation.opacity) }
        anchors.bottom: parent.bottom
        width: parent.width
        theme: root.theme
        clock: root.clock
        title: root.viewModel.deleteTitle
        message: root.viewModel.deleteMessage
        deleteTitle: root.viewModel.deleteHoldActionTitle
        holdTitle: root.viewModel.deleteHoldTitle
        cancelTitle: root.viewModel.keepTitle
        holdDuration: 3
        onDeleteConfirmed: root.deleteControl()
        onCancelled: root.viewModel.cancelDeleteConfirmation()
    }
}
