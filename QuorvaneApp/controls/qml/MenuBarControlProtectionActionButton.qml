import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The tray's action: a text button, the locked countdown, or the red ready button, as the view model decides.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarControlProtectionTrayModel viewModel

    implicitHeight: MenuBarControlsStyles.countdownHeight

    PopupActionButton {
        objectName: "protectionButton"
        visible: root.viewModel.buttonKind === MenuBarControlProtectionTrayModel.Text
        anchors.fill: parent
        theme: root.theme
        isPrimary: true
        enabled: root.viewModel.isButtonEnabled
        text: root.viewModel.buttonTitle
        onClicked: root.viewModel.activate()
    }

    MenuBarControlProtectionCountdownButton {
        visible: root.viewModel.buttonKind === MenuBarControlProtectionTrayModel.Countdown
                 && root.viewModel.countdown !== null
        anchors.fill: parent
        theme: root.theme
        countdown: root.viewModel.countdown
    }

    PopupActionButton {
        objectName: "protectionReadyButton"
        visible: root.viewModel.buttonKind === MenuBarControlProtectionTrayModel.Ready
        anchors.fill: parent
        theme: root.theme
        isPrimary: true
        primaryFill: MenuBarControlsStyles.accentRed
        primaryForeground: "white"
        text: root.viewModel.readyTitle
        onClicked: root.viewModel.activate()
    }
}
