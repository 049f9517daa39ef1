import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// The user's own partner code: the digits large, copied on a click, over a bar of the validity left.
PopupCard {
    id: root

    required property MenuBarSocialCodeCardModel model
    required property ViewClock clock
    readonly property menuBarSocialLook look: theme.social

    cornerRadius: MenuBarSocialStyles.cardRadius
    spacing: 12

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight, copyButton.visible ? copyButton.height : 0)

        Column {
            id: texts
            width: parent.width - (copyButton.visible ? copyButton.width + 12 : 0)
            spacing: 4

            Text {
                text: root.model.title
                font.family: root.theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: root.theme.primary
            }

            Text {
                width: parent.width
                text: root.model.explanation
                wrapMode: Text.Wrap
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.theme.secondary
            }
        }

        PopupChromeButton {
            id: copyButton
            objectName: "partnerCodeCopyButton"
            anchors.right: parent.right
            visible: root.model.hasCode
            theme: root.theme
            clock: root.clock
            labelSize: 30
            symbol: root.model.copySymbol
            // The themed copy and check icons are drawn with thin strokes; a little larger than the text keeps them legible.
            symbolSize: 15
            Accessible.name: root.model.copyAccessibleName
            onClicked: root.model.copy()
        }
    }

    AbstractButton {
        id: digits
        objectName: "partnerCodeDigits"
        width: parent.width
        height: 42
        enabled: root.model.hasCode
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: root.model.digitsAccessibleName
        Accessible.onPressAction: root.model.copy()
        onClicked: root.model.copy()

        contentItem: Row {
            spacing: 7

            Repeater {
                model: root.model.cells

                // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is
                // created in this file's context; the pragma that settles it arrived only with Qt 6.5.
                // qmllint disable unqualified
                Rectangle {
                    required property string modelData
                    width: (digits.width - 7 * (root.model.cells.length - 1)) / Math.max(1, root.model.cells.length)
                    height: 42
                    radius: 10
                    color: root.look.digitCellFill
                    Accessible.ignored: true

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                        color: root.theme.primary
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    MenuBarSocialCodeProgressBar {
        width: parent.width
        theme: root.theme
        fraction: root.model.remainingFraction
    }
}
