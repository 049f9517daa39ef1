import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The prompt for the partner's code and the code field.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlProtectionTrayModel viewModel

    spacing: MenuBarControlsStyles.partnerSpacing

    Text {
        objectName: "partnerPrompt"
        width: parent.width
        text: root.viewModel.partnerPrompt
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.calloutSize
        color: root.theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        width: parent.width
        height: field.implicitHeight + 2 * MenuBarControlsStyles.cardPadding
        radius: MenuBarControlsStyles.cardRadius
        color: root.theme.controls.cardFill

        TextInput {
            id: field
            objectName: "partnerCodeField"
            x: MenuBarControlsStyles.cardPadding
            y: MenuBarControlsStyles.cardPadding
            width: parent.width - 2 * MenuBarControlsStyles.cardPadding
            text: root.viewModel.partnerCode
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.title3Size
            font.weight: Font.Bold
            color: root.theme.primary
            inputMethodHints: Qt.ImhDigitsOnly
            focus: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.viewModel.partnerCodePlaceholder
            onTextEdited: root.viewModel.partnerCode = text

            Text {
                visible: field.text.length === 0
                text: root.viewModel.partnerCodePlaceholder
                font: field.font
                color: root.theme.secondary
                Accessible.ignored: true
            }
        }
    }
}
