import QtQuick
import Quorvane.Popup

// The list of controls as the popup's page, its requests handed to the popup's navigation. Loaded on first use.
MenuBarControlsListView {
    required property MenuBarPopupViewModel popup

    onOpenDetails: (controlId) => popup.openControlDetails(controlId)
    onRestart: (controlId) => popup.restartControl(controlId)
    onCreate: popup.openNewControl()
}
