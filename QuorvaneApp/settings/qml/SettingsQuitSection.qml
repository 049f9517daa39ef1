import QtQuick
import Quorvane.Popup

// The "App" card of an unprotected app: quitting starts the popup's confirmation.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "App"

    SettingsRowButton {
        objectName: "quitButton"
        width: parent.width
        theme: root.theme
        symbol: "power"
        text: "Quit Quorvane…"
        trailingText: root.viewModel.quitShortcutText
        Accessible.description: "Opens a confirmation before quitting"
        onClicked: root.viewModel.beginQuitConfirmation()
    }
}
