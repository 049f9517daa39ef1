import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The trays the popup raises over its page, each in its own layer: the challenge trays, the control-protection
// trays, the account deletion, the composer's trays and the explainers (with the quit confirmation and the invite
// link); the offer of a challenge opened from a link stands over them.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter

    MenuBarPopupChallengeTrayLayer {
        objectName: "challengeTray"
        anchors.fill: parent
        z: 2
        viewModel: root.viewModel
        theme: root.theme
        interaction: root.interaction
        sharePresenter: root.sharePresenter
    }

    Loader {
        anchors.fill: parent
        z: 3
        active: root.viewModel.controlProtection !== null
        sourceComponent: MenuBarControlProtectionTrays {
            theme: root.theme
            protection: root.viewModel.controlProtection
            cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        }
    }

    MenuBarPopupComposerTrayLayer {
        objectName: "composerTrays"
        anchors.fill: parent
        z: 3
        viewModel: root.viewModel
        theme: root.theme
        clock: root.clock
    }

    MenuBarPopupInvitationTrayLayer {
        objectName: "invitationTray"
        anchors.fill: parent
        z: 5
        viewModel: root.viewModel
        theme: root.theme
    }

    MenuBarPopupTray {
        id: explainerTray
        objectName: "explainerTray"
        anchors.fill: parent
        z: 2
        theme: root.theme
        isPresented: root.viewModel.isExplainerTrayPresented
        cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        onCloseRequested: root.viewModel.dismissTray()

        contentComponent: Component {
            MenuBarPopupExplainerContent {
                width: parent.width
                theme: explainerTray.contentTheme
                clock: root.clock
                explainer: root.viewModel.explainer
                socialLinkState: root.viewModel.socialLinkState
                interaction: root.interaction
                sharePresenter: root.sharePresenter
                onCloseRequested: root.viewModel.dismissTray()
                onQuitConfirmed: root.viewModel.confirmQuit()
                onSocialLinkRetryRequested: root.viewModel.retrySocialLink()
            }
        }
    }

    MenuBarPopupTray {
        id: deletionTray
        objectName: "accountDeletionTray"
        anchors.fill: parent
        z: 3
        theme: root.theme
        isPresented: root.viewModel.isAccountDeletionTrayPresented
        cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        onCloseRequested: root.viewModel.accountDeletionTray.keepAccount()

        contentComponent: Component {
            MenuBarAccountDeletionTray {
                width: parent.width
                model: root.viewModel.accountDeletionTray
                theme: deletionTray.contentTheme
                clock: root.clock
            }
        }
    }
}
