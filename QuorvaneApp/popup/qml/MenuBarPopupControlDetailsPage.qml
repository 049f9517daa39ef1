import QtQuick
import Quorvane.Popup

// A control's details as the popup's page, its requests handed to the popup's navigation. Loaded on first use.
MenuBarControlDetailsView {
    required property MenuBarPopupViewModel popup

    onChallenge: popup.challengeSelectedControl()
    onRestart: (controlId) => popup.restartControl(controlId)
    onStopSession: popup.stopAllowedSession()
    onDeleteControl: (controlId) => popup.requestControlDeletion(controlId)
}
