import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The whole draft as one sentence whose values reopen their steps, with the message that keeps the user on the step in red beneath it.
PopupCard {
    id: root

    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel

    objectName: "composerSummaryCard"
    cornerRadius: 22
    spacing: 12

    ControlSummaryView {
        objectName: "composerSummary"
        width: parent.width
        theme: root.theme
        summary: root.viewModel.summary
    }

    Text {
        objectName: "composerError"
        width: parent.width
        visible: root.viewModel.hasErrorMessage
        text: root.viewModel.errorMessage
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.look.error
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
