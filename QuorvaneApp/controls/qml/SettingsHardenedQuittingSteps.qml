import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Complete each control's Override to:" and its two bullet rows.
Column {
    id: root

    required property ViewTheme theme
    required property SettingsHardenedQuittingModel viewModel

    spacing: 10

    Text {
        objectName: "instruction"
        width: parent.width
        text: root.viewModel.instructionText
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.settingsFontSize
        color: root.theme.primary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Column {
        width: parent.width
        spacing: 6

        Repeater {
            model: root.viewModel.bulletTexts

            // qmllint disable unqualified
            delegate: Row {
                required property string modelData
                required property int index

                width: root.width
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: root.viewModel.bulletAccessibleTexts[index]

                Text {
                    text: "•"
                    font.family: root.theme.fontFamily
                    font.pixelSize: MenuBarControlsStyles.settingsFontSize
                    color: root.theme.primary
                    Accessible.ignored: true
                }

                Text {
                    width: root.width - 16
                    text: modelData
                    textFormat: Text.StyledText
                    wrapMode: Text.WordWrap
                    font.family: root.theme.fontFamily
                    font.pixelSize: MenuBarControlsStyles.settingsFontSize
                    color: root.theme.primary
                    Accessible.ignored: true
                }
            }
            // qmllint enable unqualified
        }
    }
}
