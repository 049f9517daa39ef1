import QtQuick
import Quorvane.Popup
import Quorvane.Composer

// The composer as the popup's page, for a new control and for editing one, its requests handed to the popup's
// navigation. Loaded on first use; its handlers are in place before it appears, when it reports whether it is dirty.
MenuBarControlComposerView {
    required property MenuBarPopupViewModel popup

    onCancel: popup.leaveComposer(false)
    onDiscard: popup.leaveComposer(true)
    // Without an identifier the popup deletes the control being edited.
    onDeleteControl: popup.requestControlDeletion("")
    onSaved: (controlId) => popup.handleComposerSaved(controlId)
    onDirtyChange: (isDirty) => popup.reportComposerDirty(isDirty)
    onPresentExplainer: (topic) => popup.presentExplainerTopic(topic)
}
