import QtQuick
import Quorvane.Popup

// The "Backup" card: where the backup stands, the streak's sync with the server when there is news of it, and the
// folder that holds the backup with a button that opens it.
SettingsSwitchSection {
    id: root

    required property MenuBarSettingsViewModel viewModel

    title: "Backup"

    Column {
        objectName: "backupLines"
        width: parent.width
        Accessible.role: Accessible.StaticText
        Accessible.name: root.viewModel.backupAccessibleName

        SettingsBackupRow {
            objectName: "backupText"
            width: parent.width
            theme: root.theme
            symbol: "icloud.and.arrow.up"
            text: root.viewModel.backupText
        }

        SettingsDivider {
            visible: root.viewModel.hasStreakText
            color: root.look.tintedDivider
        }

        SettingsBackupRow {
            objectName: "streakText"
            visible: root.viewModel.hasStreakText
            width: parent.width
            theme: root.theme
            symbol: "arrow.triangle.2.circlepath"
            text: root.viewModel.streakText
        }
    }

    SettingsDivider {
        color: root.look.tintedDivider
    }

    SettingsRowButton {
        objectName: "openBackupFolder"
        width: parent.width
        theme: root.theme
        symbol: "folder"
        spacing: 9
        tint: root.theme.secondary
        text: root.viewModel.backupFolderText
        trailingText: root.viewModel.backupFolderActionText
        enabled: root.viewModel.canOpenBackupFolder
        Accessible.description: "Opens the backup folder"
        onClicked: root.viewModel.openBackupFolder()
    }
}
