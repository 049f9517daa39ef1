import QtQuick
import Quorvane.Popup

// The "Privacy" card: sharing anonymous analytics, and the promise that usage data stays on the device.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "Privacy"

    SettingsSwitchRow {
        objectName: "analyticsRow"
        width: parent.width
        theme: root.theme
        title: root.viewModel.analyticsTitle
        isOn: root.viewModel.sharesAnalytics
        onToggled: (isOn) => root.viewModel.setSharesAnalytics(isOn)
    }

    Text {
        width: parent.width
        bottomPadding: 10
        text: root.viewModel.analyticsDetail
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        color: root.theme.secondary
        wrapMode: Text.Wrap
    }
}
