import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The settings page's "App" section while a control hardens quitting: the quit button, which controls protect
// the app, and what the user has to complete before quitting, signing out or turning blocking off.
Column {
    id: root

    required property ViewTheme theme
    required property SettingsHardenedQuittingModel viewModel

    // Starts the quit confirmation.
    signal quitRequested

    spacing: 6

    Row {
        spacing: 6

        Text {
            objectName: "sectionTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.sectionTitle.toUpperCase()
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.settingsHeaderSize
            font.weight: Font.DemiBold
            color: root.theme.secondary
            Accessible.role: Accessible.Heading
            Accessible.name: root.viewModel.sectionTitle
        }

        SettingsProtectionIndicator {
            objectName: "sectionIndicator"
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            viewModel: root.viewModel
        }
    }

    SettingsHardenedQuittingButton {
        width: parent.width
        theme: root.theme
        viewModel: root.viewModel
        onClicked: root.quitRequested()
    }

    Rectangle {
        width: parent.width
        height: 1
        color: MenuBarControlsStyles.faded(root.theme.secondary, 0.3)
    }

    Column {
        width: parent.width
        topPadding: 12
        bottomPadding: 12
        spacing: 10

        Text {
            objectName: "protectedBy"
            width: parent.width
            text: root.viewModel.protectedByText
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.settingsFontSize
            color: root.theme.primary
            Accessible.role: Accessible.StaticText
            Accessible.name: root.viewModel.summary
        }

        Text {
            objectName: "authorizedUntil"
            visible: root.viewModel.isAuthorized
            width: parent.width
            text: root.viewModel.statusText
            wrapMode: Text.WordWrap
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.settingsFontSize
            color: root.theme.primary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        SettingsHardenedQuittingSteps {
            visible: !root.viewModel.isAuthorized
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
    }
}
