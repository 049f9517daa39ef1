import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The popup's settings page: one column of cards under the popup's header, scrolled as a whole. The hardened-quitting
// card takes the place of the "App" card while a control protects quitting; the popup answers the page's requests.
Flickable {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarSettingsViewModel viewModel

    signal requestSignOut
    signal requestAccountDeletion
    signal requestPauseMonitoring
    signal requestBrowserDisable(string browserId)

    objectName: "menuBarSettingsView"
    contentWidth: width
    contentHeight: cards.height + 72 + 16
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Component.onCompleted: viewModel.appear()

    ScrollFocusFollower { flickable: root; topInset: 72 }

    Connections {
        target: root.viewModel
        function onSignOutRequested() { root.requestSignOut() }
        function onAccountDeletionRequested() { root.requestAccountDeletion() }
        function onPauseMonitoringRequested() { root.requestPauseMonitoring() }
        function onBrowserDisableRequested(browserId: string) { root.requestBrowserDisable(browserId) }
    }

    Column {
        id: cards
        x: 16
        y: 72
        width: root.width - 32
        spacing: SettingsStyles.pageSpacing

        AccountSettingsSection {
            objectName: "accountSection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel.account
            signOutProtection: root.viewModel.protection
        }
        SettingsBackupStatusSection {
            objectName: "backupSection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsGeneralSection {
            objectName: "generalSection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsPrivacySection {
            objectName: "privacySection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsBrowsersSection {
            objectName: "browsersSection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsActionSection {
            objectName: "updatesSection"
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsBetaUpdatesSection {
            objectName: "betaUpdatesSection"
            visible: root.viewModel.showsBetaUpdates
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel.betaUpdates
        }
        Loader {
            objectName: "hardenedQuittingSlot"
            active: root.viewModel.showsHardenedQuitting && root.viewModel.hardenedQuitting !== null
            visible: active
            width: parent.width
            sourceComponent: SettingsHardenedQuittingSection {
                theme: root.theme
                viewModel: root.viewModel.hardenedQuitting
                onQuitRequested: root.viewModel.beginQuitConfirmation()
            }
        }
        SettingsQuitSection {
            objectName: "quitSection"
            visible: !root.viewModel.showsHardenedQuitting
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
        SettingsBuildFooter {
            objectName: "buildFooter"
            width: parent.width
            theme: root.theme
            build: root.viewModel.buildText
        }
    }
}
