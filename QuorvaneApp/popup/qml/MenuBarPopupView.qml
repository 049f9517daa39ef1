import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The popup's root: over its background, the line about the local web service while it can't be brought up, then
// the account check and sign-in while no account is present, else the page
// of the route under the sticky header with the trays over them; the toasts over all.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarStatusBannerPresenter statusBanner
    required property MenuBarSharePickerPresenter sharePresenter

    implicitWidth: MenuBarPopupChromeStyles.popupWidth
    implicitHeight: MenuBarPopupChromeStyles.popupHeight

    Item {
        id: content
        anchors.fill: parent

        MenuBarPopupBackground {
            anchors.fill: parent
            theme: root.theme
        }

        MenuBarWebServiceLine {
            id: webServiceLine
            objectName: "webServiceLine"
            anchors.top: parent.top
            width: parent.width
            height: implicitHeight
            line: root.viewModel.webServiceLine
            theme: root.theme
        }

        MenuBarPopupAccountWrapper {
            anchors.top: webServiceLine.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            theme: root.theme
            clock: root.clock
            accountModel: root.viewModel.accountGate
            content: popupContent
        }
    }

    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the wrapper creates the
    // component in this file's context.
    // qmllint disable unqualified
    Component {
        id: popupContent
        MenuBarPopupContent {
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            sharePresenter: root.sharePresenter
        }
    }
    // qmllint enable unqualified

    MenuBarStatusBannerModifier {
        anchors.fill: parent
        theme: root.theme
        clock: root.clock
        presenter: root.statusBanner
        blurSource: content
    }
}
