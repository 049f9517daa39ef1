import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The popup's root: the page of the route under the sticky header, the trays over them, and the toasts over all.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarStatusBannerPresenter statusBanner
    required property MenuBarSharePresenter sharePresenter

    implicitWidth: MenuBarPopupChromeStyles.popupWidth
    implicitHeight: MenuBarPopupChromeStyles.popupHeight

    Item {
        id: content
        anchors.fill: parent

        MenuBarPopupBackground {
            anchors.fill: parent
            theme: root.theme
        }

        MenuBarPopupPageHost {
            objectName: "pageHost"
            anchors.fill: parent
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            sharePresenter: root.sharePresenter
        }

        MenuBarPopupHeader {
            objectName: "header"
            visible: root.viewModel.showsChrome
            x: MenuBarPopupChromeStyles.pageSidePadding
            y: MenuBarPopupChromeStyles.headerTopInset
            width: parent.width - 2 * MenuBarPopupChromeStyles.pageSidePadding
            height: MenuBarPopupChromeStyles.headerHeight
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
        }

        MenuBarPopupTrays {
            anchors.fill: parent
            visible: root.viewModel.showsChrome
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            sharePresenter: root.sharePresenter
        }
    }

    MenuBarStatusBannerOverlay {
        anchors.fill: parent
        theme: root.theme
        clock: root.clock
        presenter: root.statusBanner
        blurSource: content
    }
}
