import QtQuick
import Quorvane.Popup

// The "General" card: the login item, and pausing monitoring, which the popup may guard with protection.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "General"

    SettingsSwitchRow {
        objectName: "launchAtLoginRow"
        width: parent.width
        theme: root.theme
        title: "Launch at login"
        isOn: root.viewModel.launchesAtLogin
        showsDivider: true
        onToggled: (isOn) => root.viewModel.setLaunchesAtLogin(isOn)
    }

    SettingsSwitchRow {
        objectName: "pauseMonitoringRow"
        width: parent.width
        theme: root.theme
        title: "Pause monitoring"
        isOn: root.viewModel.isMonitoringPaused
        protection: root.viewModel.pauseMonitoringProtection
        onToggled: (isOn) => root.viewModel.setMonitoringPaused(isOn)
    }
}
