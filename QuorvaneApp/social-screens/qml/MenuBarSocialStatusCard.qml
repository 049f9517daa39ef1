import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// The Social tab before a dashboard is shown: a spinner while it loads, or the failure with a way to try again.
PopupCard {
    id: root

    required property MenuBarSocialViewModel viewModel
    readonly property bool isFailed: viewModel.phase === MenuBarSocialViewModel.Failed

    signal retry

    cornerRadius: MenuBarSocialStyles.cardRadius
    spacing: 12

    Row {
        visible: !root.isFailed
        spacing: 12

        BusyIndicator {
            palette.dark: root.theme.secondary
            palette.text: root.theme.secondary
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            padding: 0
            running: visible
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.loadingText
            font.family: root.theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            color: root.theme.primary
        }
    }

    Text {
        objectName: "socialFailureTitle"
        visible: root.isFailed
        text: root.viewModel.failureTitle
        font.family: root.theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: root.theme.primary
    }

    Text {
        objectName: "socialFailureMessage"
        visible: root.isFailed
        width: parent.width
        text: root.viewModel.failureMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.theme.secondary
    }

    PopupActionButton {
        objectName: "socialRetryButton"
        visible: root.isFailed
        theme: root.theme
        isPrimary: true
        text: root.viewModel.retryTitle
        onClicked: root.retry()
    }
}
