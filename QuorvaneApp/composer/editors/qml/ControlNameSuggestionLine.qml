import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// A lead-in, four example names to tap and "etc.", flowing over as many lines as the width needs.
ControlWrapLayout {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    property real fontSize: 12

    signal selected(string name)

    horizontalSpacing: 4
    verticalSpacing: 3

    Text {
        text: ControlNameSuggestions.leadIn
        textFormat: Text.PlainText
        font.family: root.theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        color: root.look.secondaryInk
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: ControlNameSuggestions.suggestions

        AbstractButton {
            id: suggestion
            required property string modelData
            objectName: "nameSuggestion-" + modelData
            text: ControlNameSuggestions.buttonTitle(modelData)
            focusPolicy: Qt.TabFocus
            padding: 0
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            onClicked: root.selected(modelData)

            contentItem: Text {
                text: suggestion.text
                textFormat: Text.PlainText
                font.family: root.theme.fontFamily
                font.pixelSize: root.fontSize
                font.weight: Font.Medium
                font.underline: true
                color: root.theme.composer.suggestionInk
            }
        }
    }

    Text {
        text: ControlNameSuggestions.closing
        font.family: root.theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        color: root.look.secondaryInk
    }
}
