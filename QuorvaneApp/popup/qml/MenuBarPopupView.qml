import QtQuick
import Quorvane.UiKit

// The popup's root: every page, tray and card of the popup lives inside this item, and its toasts over them all.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarStatusBannerPresenter statusBanner

    Item {
        id: content
        anchors.fill: parent

        MenuBarPopupMaterial {
            anchors.fill: parent
            theme: root.theme
            radius: 12
            border.width: 1
            border.color: root.theme.materialEdge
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
