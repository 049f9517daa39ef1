import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The whole draft as one sentence whose values reopen their steps, with the message that keeps the user on the step in red beneath it.
MenuBarControlComposerCard {
    id: root

    required property ViewTheme theme
    required property MenuBarControlComposerViewModel viewModel

    objectName: "composerSummaryCard"
    radius: 22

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
