import QtQuick
import QtQuick.Controls
import Quorvane.Popup

// The "Updates" card: automatic checks for a newer release, and a check on request with a spinner while it runs.
// The app only offers a release's download page, so the switch names what it does: it checks, it never updates.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "Updates"

    SettingsSwitchRow {
        objectName: "automaticUpdatesRow"
        width: parent.width
        theme: root.theme
        title: "Check for updates automatically"
        isOn: root.viewModel.automaticallyChecksForUpdates
        showsDivider: true
        onToggled: (isOn) => root.viewModel.setAutomaticallyChecksForUpdates(isOn)
    }

    Item {
        width: parent.width
        height: check.implicitHeight

        SettingsRowButton {
            id: check
            objectName: "checkForUpdates"
            width: parent.width
            theme: root.theme
            spacing: 8
            symbol: root.viewModel.checkForUpdatesSymbol
            text: root.viewModel.checkForUpdatesTitle
            enabled: !root.viewModel.isCheckingForUpdates
            leftPadding: root.viewModel.isCheckingForUpdates ? 24 : 0
            Accessible.name: root.viewModel.checkForUpdatesAccessibleName
            onClicked: root.viewModel.checkForUpdates()
        }

        BusyIndicator {
            objectName: "checkingSpinner"
            visible: root.viewModel.isCheckingForUpdates
            running: visible
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
