import QtQuick
import Quorvane.Popup

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in this
// file's context; the pragma that settles it arrived only with Qt 6.5.

// The "Account" card: the account with its providers and actions, or the sign-in rows while no account is present;
// the last failure in red at the bottom.
SettingsSwitchSection {
    id: root

    required property AccountSettingsSectionModel viewModel
    property settingsProtection signOutProtection

    title: "Account"

    Column {
        objectName: "accountDetails"
        visible: root.viewModel.hasAccount
        width: parent.width

        SettingsAccountRow {
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }

        Repeater {
            model: root.viewModel.connections

            SettingsProviderConnectionRow {
                required property settingsProviderConnection modelData

                objectName: "connection-" + modelData.provider
                // See the file's note on the linter.
                // qmllint disable unqualified
                width: parent.width
                theme: root.theme
                connection: modelData
                onPressed: root.viewModel.link(modelData.provider)
                // qmllint enable unqualified
            }
        }

        SettingsAccountActions {
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
            protection: root.signOutProtection
        }
    }

    Column {
        objectName: "accountSignInRows"
        visible: !root.viewModel.hasAccount
        width: parent.width

        Repeater {
            model: root.viewModel.login.providers

            AccountProviderRow {
                required property accountProviderChoice modelData
                required property int index

                objectName: "signInRow" + index
                // See the file's note on the linter.
                // qmllint disable unqualified
                width: parent.width
                theme: root.theme
                choice: modelData
                onPressed: root.viewModel.login.signIn(modelData.provider)
                // qmllint enable unqualified
            }
        }
    }

    Text {
        objectName: "accountError"
        visible: root.viewModel.hasError
        width: parent.width
        topPadding: 8
        bottomPadding: 8
        text: root.viewModel.errorText
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        color: root.theme.destructive
        wrapMode: Text.Wrap
    }
}
