import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The account card's actions: "Sign out" (with the lock while quitting is protected), "Delete account", and the
// website's privacy, terms and help pages.
Column {
    id: root

    required property ViewTheme theme
    required property AccountSettingsSectionModel viewModel
    required property settingsProtection protection
    readonly property settingsLook look: theme.settings

    SettingsRowButton {
        objectName: "signOut"
        width: parent.width
        theme: root.theme
        text: "Sign out"
        protection: root.protection
        enabled: root.viewModel.canRequestSignOut
        onClicked: root.viewModel.requestSignOut()
    }

    SettingsDivider {
        color: root.look.divider
    }

    SettingsRowButton {
        objectName: "deleteAccount"
        width: parent.width
        theme: root.theme
        text: "Delete account"
        tint: root.theme.destructive
        enabled: root.viewModel.canRequestAccountDeletion
        onClicked: root.viewModel.requestAccountDeletion()
    }

    SettingsDivider {
        color: root.look.divider
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 14
        topPadding: 10
        bottomPadding: 10

        SettingsLinkButton {
            objectName: "link-privacy"
            theme: root.theme
            text: "Privacy"
            onClicked: root.viewModel.openPage("privacy")
        }
        SettingsLinkButton {
            objectName: "link-terms"
            theme: root.theme
            text: "Terms"
            onClicked: root.viewModel.openPage("terms")
        }
        SettingsLinkButton {
            objectName: "link-help"
            theme: root.theme
            text: "Help"
            onClicked: root.viewModel.openPage("help")
        }
    }
}
