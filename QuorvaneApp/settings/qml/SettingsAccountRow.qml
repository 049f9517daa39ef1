import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Who is signed in: the picture, the name, the e-mail when it says more than the name, and how the account signs in.
Column {
    id: root

    required property ViewTheme theme
    required property AccountSettingsSectionModel viewModel
    readonly property settingsLook look: theme.settings

    Row {
        width: parent.width
        spacing: 12
        topPadding: 10
        bottomPadding: 10

        SettingsAccountAvatar {
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            initials: root.viewModel.initials
            loader: root.viewModel.avatar
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42
            spacing: 3

            Text {
                objectName: "accountName"
                width: parent.width
                text: root.viewModel.displayName
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.theme.primary
                elide: Text.ElideRight
            }
            Text {
                objectName: "accountEmail"
                visible: root.viewModel.showsEmail
                width: parent.width
                text: root.viewModel.email
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                color: root.theme.secondary
                elide: Text.ElideRight
            }
            Text {
                objectName: "accountConnection"
                width: parent.width
                text: root.viewModel.connectionText
                font.family: root.theme.fontFamily
                font.pixelSize: 10
                color: root.theme.secondary
                elide: Text.ElideRight
            }
        }
    }

    SettingsDivider {
        color: root.look.tintedDivider
    }
}
