import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// A step's setting in words: what it sets, then the draft's value, a line each.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property string title
    required property list<string> lines
    required property string accessibleName

    objectName: "composerStepSummary"
    implicitHeight: body.implicitHeight + 28
    radius: 18
    color: look.pillFill
    border.width: 1
    border.color: look.pillBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName

    Column {
        id: body
        x: 14
        y: 14
        width: root.width - 28
        spacing: 4

        Text {
            width: parent.width
            text: root.title
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.look.ink
            wrapMode: Text.WordWrap
        }

        Repeater {
            model: root.lines

            Text {
                required property string modelData
                // See the file's note on the linter.
                // qmllint disable unqualified
                width: body.width
                text: modelData
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.look.secondaryInk
                wrapMode: Text.WordWrap
            }
        }
    }
}
