import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// What the popup shows once an account is present: the page of the route under the sticky header, and the trays
// over them.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter

    MenuBarPopupPageHost {
        objectName: "pageHost"
        anchors.fill: parent
        viewModel: root.viewModel
        theme: root.theme
        clock: root.clock
        interaction: root.interaction
        sharePresenter: root.sharePresenter
    }

    MenuBarPopupStickyHeader {
        objectName: "stickyHeader"
        visible: root.viewModel.showsChrome
        width: parent.width
        height: implicitHeight

        MenuBarPopupHeader {
            objectName: "header"
            anchors.fill: parent
            viewModel: root.viewModel
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
        }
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
