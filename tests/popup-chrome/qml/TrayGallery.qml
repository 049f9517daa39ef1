import QtQuick
import Quorvane.UiKit

// Sample screen: an explainer tray over a popup page.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarPopupExplainer explainer
    required property menuBarSocialLinkState socialLinkState
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    property int appearance: MenuBarPopupTrayAppearance.Adaptive
    property bool isPresented: true
    property int closeRequests: 0
    property int quitConfirmations: 0
    property int retryRequests: 0
    property int sharePresentations: 0

    width: 446
    height: 560

    SamplePopupPage {
        objectName: "page"
        anchors.fill: parent
        theme: root.theme
    }

    MenuBarPopupTray {
        id: tray
        objectName: "tray"
        anchors.fill: parent
        theme: root.theme
        appearance: root.appearance
        isPresented: root.isPresented
        cornerRadius: 12
        onCloseRequested: root.closeRequests += 1

        contentComponent: Component {
            MenuBarPopupExplainerContent {
                objectName: "explainer"
                width: parent.width
                theme: tray.contentTheme
                clock: root.clock
                explainer: root.explainer
                socialLinkState: root.socialLinkState
                interaction: root.interaction
                sharePresenter: root.sharePresenter
                onCloseRequested: root.closeRequests += 1
                onQuitConfirmed: root.quitConfirmations += 1
                onSocialLinkRetryRequested: root.retryRequests += 1
                onInviteSharePresented: root.sharePresentations += 1
            }
        }
    }
}
