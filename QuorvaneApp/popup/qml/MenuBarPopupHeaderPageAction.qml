import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The right-hand slot of a page's header: New Control on the list, the control's action menu on its details, the
// refresh on Social, and an empty slot of the same size elsewhere.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    readonly property MenuBarPopupHeaderModel header: viewModel.header

    PopupChromeButton {
        objectName: "newControlButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.header.pageAction === MenuBarPopupHeaderAction.NewControlButton
        width: root.header.newControlButton.width
        height: root.header.newControlButton.height
        theme: root.theme
        clock: root.clock
        symbol: root.header.newControlButton.symbol
        symbolSize: root.header.newControlButton.symbolSize
        tooltip: root.header.newControlButton.tooltip
        tooltipAlignment: root.header.newControlButton.tooltipAlignment
        Accessible.name: root.header.newControlButton.accessibleName
        onClicked: root.viewModel.openNewControl()
    }

    MenuBarNativeActionMenuButton {
        objectName: "controlActionMenu"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.header.pageAction === MenuBarPopupHeaderAction.ActionMenu
        theme: root.theme
        clock: root.clock
        interaction: root.interaction
        allowsEditing: true
        canDelete: true
        canAddTargets: root.header.hasAddTargets
        canRestart: root.header.hasRestart
        restartTitle: root.header.restartTitle
        onEditChosen: root.viewModel.editSelectedControl()
        onAddTargetsChosen: root.viewModel.openAddTargets()
        onRestartChosen: root.viewModel.restartSelectedControl()
        onDeleteChosen: root.viewModel.deleteSelectedControl()
    }

    MenuBarSocialRefreshButton {
        objectName: "socialRefreshButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.header.pageAction === MenuBarPopupHeaderAction.SocialRefresh
        theme: root.theme
        clock: root.clock
        onClicked: root.viewModel.refreshSocial()
    }
}
