import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The whole draft as one sentence, with the message that keeps the user on the step in red beneath it.
MenuBarControlComposerCard {
    id: root

    required property ViewTheme theme
    required property MenuBarControlComposerViewModel viewModel

    objectName: "composerSummaryCard"
    radius: 22

    Text {
        objectName: "composerSummary"
        width: parent.width
        text: root.viewModel.summaryText
        font.family: root.theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.Medium
        lineHeightMode: Text.FixedHeight
        lineHeight: 23
        color: root.look.ink
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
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
