import QtQuick
import Quorvane.Popup

// The "Beta Updates" card: one switch; turning it on asks for the access word first.
SettingsSwitchSection {
    id: root

    required property SettingsBetaUpdatesModel viewModel

    title: "Beta Updates"

    SettingsSwitchRow {
        objectName: "betaUpdatesRow"
        width: parent.width
        theme: root.theme
        title: "Opt-in for beta updates"
        isOn: root.viewModel.isEnrolled
        onToggled: (isOn) => root.viewModel.setSwitchOn(isOn)
    }

    SettingsBetaEnrollmentSheet {
        theme: root.theme
        viewModel: root.viewModel
    }
}
