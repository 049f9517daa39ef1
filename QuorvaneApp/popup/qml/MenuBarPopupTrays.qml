import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The trays the popup raises over its page: the explainers (with the quit confirmation and the invite link) and
// the account deletion, each in its own layer.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePresenter sharePresenter

    MenuBarPopupTray {
        id: explainerTray
        objectName: "explainerTray"
        anchors.fill: parent
        z: 2
        theme: root.theme
        isPresented: root.viewModel.isExplainerTrayPresented
        cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        onCloseRequested: root.viewModel.dismissTray()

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

    MenuBarPopupTray {
        id: deletionTray
        objectName: "accountDeletionTray"
        anchors.fill: parent
        z: 3
        theme: root.theme
        isPresented: root.viewModel.isAccountDeletionTrayPresented
        cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        onCloseRequested: root.viewModel.accountDeletionTray.keepAccount()

        MenuBarAccountDeletionTray {
            width: parent.width
            model: root.viewModel.accountDeletionTray
            theme: deletionTray.contentTheme
            clock: root.clock
        }
    }
}
