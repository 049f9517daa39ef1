import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Recap

// The recap's info tray content: the topic's symbol, title and close button, then its paragraphs, each lead in
// the primary colour and its explanation in the secondary.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapFlowModel viewModel

    signal closeClicked

    spacing: 14

    Item {
        width: parent.width
        height: 30

        MenuBarDailyRecapGlyphShape {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.viewModel.infoGlyph
            side: 24
            tint: root.viewModel.infoAccent
        }

        Text {
            objectName: "infoTitle"
            anchors.left: symbol.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.infoTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AbstractButton {
            id: close
            objectName: "infoCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: root.viewModel.infoCloseName
            Accessible.onPressAction: root.closeClicked()
            Keys.onReturnPressed: root.closeClicked()
            onClicked: root.closeClicked()

            background: Rectangle {
                radius: width / 2
                color: root.theme.secondary
                border.width: close.visualFocus ? 2 : 0
                border.color: root.theme.primary
            }

            contentItem: Item {
                MenuBarDailyRecapGlyphShape {
                    anchors.centerIn: parent
                    glyph: MenuBarDailyRecapGlyphs.Cross
                    side: 9
                    tint: root.theme.windowBackground
                }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 10

        Repeater {
            model: root.viewModel.infoParagraphs

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: Text {
                required property menuBarDailyRecapInfoParagraph modelData

                width: root.width
                text: modelData.styledText(root.theme.primary, root.theme.secondary)
                textFormat: Text.StyledText
                wrapMode: Text.WordWrap
                lineHeight: 1.15
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.plainText
            }
            // qmllint enable unqualified
        }
    }
}
