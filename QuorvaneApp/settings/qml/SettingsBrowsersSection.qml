import QtQuick
import Quorvane.Popup

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in this
// file's context; the pragma that settles it arrived only with Qt 6.5.

// The "Browsers" card: one switch per supported browser. Turning one on may ask for automation access first;
// turning one off is a request the popup may guard with protection.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "Browsers"
    protection: viewModel.protection

    Repeater {
        model: root.viewModel.browserRows

        SettingsSwitchRow {
            required property settingsBrowserRow modelData

            objectName: "browser-" + modelData.browserId
            // See the file's note on the linter.
            // qmllint disable unqualified
            width: parent.width
            theme: root.theme
            title: modelData.title
            isOn: modelData.isOn
            isEnabled: modelData.isEnabled
            showsDivider: modelData.showsDivider
            detail: modelData.detail
            showsDetail: modelData.showsDetail
            onToggled: (isOn) => root.viewModel.setBrowserOn(modelData.browserId, isOn)
            // qmllint enable unqualified
        }
    }
}
