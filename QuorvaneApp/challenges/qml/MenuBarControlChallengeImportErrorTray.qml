import QtQuick
import Quorvane.Social
import Quorvane.UiKit

// Why an opened challenge could not be brought in, with "Try again" while another attempt can help and "Close"
// otherwise. Placed by the popup over its page while the import-error tray is presented.
MenuBarPopupTray {
    id: root

    required property MenuBarControlChallengeImportErrorTrayModel viewModel
    readonly property menuBarControlChallengeTrayLook trayLook: contentTheme.challengeTray

    isPresented: true
    Accessible.name: viewModel.title

    Connections {
        target: root.viewModel
        function onCloseRequested() {
            root.closeRequested()
        }
    }

    Column {
        width: parent.width
        spacing: MenuBarPopupTrayStyles.contentSpacing

        MenuBarControlChallengeTrayHeader {
            width: parent.width
            theme: root.contentTheme
            title: root.viewModel.title
            symbol: root.viewModel.headerSymbol
            closeName: root.viewModel.closeName
            iconTint: root.contentTheme.primary
            discFill: root.trayLook.iconFill
            discRing: "transparent"
            iconSize: 44
            glyphSize: 20
            titleTrailingMargin: 0
            titleFitsOneLine: true
            onCloseRequested: root.closeRequested()
        }

        Text {
            objectName: "importFailureMessage"
            width: parent.width
            text: root.viewModel.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: root.contentTheme.secondary
            font.family: root.contentTheme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }

        PopupActionButton {
            objectName: "importAction"
            theme: root.contentTheme
            isPrimary: true
            enabled: root.viewModel.isActionEnabled
            text: root.viewModel.actionTitle
            onClicked: root.viewModel.performAction()
        }
    }
}
