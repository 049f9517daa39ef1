import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The details page's floating action area: the delete confirmation, "Restart", the running session's two
// buttons, or the lone "Challenge a friend", as the view model decides.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarControlDetailsViewModel viewModel

    signal challenge
    signal restart
    signal stopSession
    signal deleteControl

    implicitHeight: MenuBarControlsStyles.actionAreaHeight - 12
    height: implicitHeight

    MenuBarControlsSymbolButton {
        objectName: "restartButton"
        visible: root.viewModel.actionArea === MenuBarControlDetailsViewModel.Restart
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
        visible: root.viewModel.actionArea === MenuBarControlDetailsViewModel.Challenge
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
        visible: root.viewModel.actionArea === MenuBarControlDetailsViewModel.SessionActive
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

    MenuBarControlDeleteConfirmation {
        visible: root.viewModel.actionArea === MenuBarControlDetailsViewModel.DeleteConfirmation
        anchors.bottom: parent.bottom
        width: parent.width
        theme: root.theme
        clock: root.clock
        viewModel: root.viewModel
        onDeleteControl: root.deleteControl()
    }
}
