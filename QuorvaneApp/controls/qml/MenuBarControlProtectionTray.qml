import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The protection tray's content for one control: what it keeps locked, what its override requires now, and the
// one button that passes it (or keeps the control protected).
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlProtectionTrayModel viewModel

    spacing: MenuBarControlsStyles.traySpacing
    Accessible.role: Accessible.Grouping
    Accessible.name: viewModel.title
    Keys.onEscapePressed: root.viewModel.close()

    Text {
        objectName: "protectionProgress"
        visible: text.length > 0
        width: parent.width
        text: root.viewModel.progressLabel
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.captionSize
        font.weight: Font.Bold
        font.letterSpacing: MenuBarControlsStyles.captionTracking
        color: root.theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        spacing: 8

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.viewModel.titleSymbol
            tint: root.theme.primary
            side: MenuBarControlsStyles.title2Size + 2
        }

        Text {
            objectName: "protectionTitle"
            text: root.viewModel.title
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.title2Size
            font.weight: Font.Bold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Text {
        objectName: "protectionReason"
        width: parent.width
        text: root.viewModel.reasonText
        textFormat: Text.StyledText
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.calloutSize
        color: root.theme.primary
        Accessible.role: Accessible.StaticText
        Accessible.name: root.viewModel.reasonAccessibleText
    }

    MenuBarControlProtectionDetail {
        visible: !root.viewModel.isDetailInButtonGroup && root.viewModel.state !== MenuBarControlProtectionTrayModel.PartnerCode
        width: parent.width
        theme: root.theme
        viewModel: root.viewModel
    }

    MenuBarControlProtectionPartnerEntry {
        visible: root.viewModel.state === MenuBarControlProtectionTrayModel.PartnerCode
        width: parent.width
        theme: root.theme
        viewModel: root.viewModel
    }

    Text {
        objectName: "protectionError"
        visible: text.length > 0
        width: parent.width
        text: root.viewModel.errorMessage
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.calloutSize
        font.weight: Font.Bold
        color: MenuBarControlsStyles.errorText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Column {
        width: parent.width
        spacing: MenuBarControlsStyles.buttonGroupSpacing

        MenuBarControlProtectionDetail {
            visible: root.viewModel.isDetailInButtonGroup
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }

        MenuBarControlProtectionActionButton {
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
    }
}
