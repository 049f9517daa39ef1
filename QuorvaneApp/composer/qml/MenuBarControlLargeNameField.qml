import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The name step's field: large type on a soft pill; the cursor lands in it once the step has settled.
TextField {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlStepContent content

    objectName: "composerLargeNameField"
    text: content.draftModel.name
    placeholderText: content.largeNamePrompt
    placeholderTextColor: look.secondaryInk
    color: look.ink
    font.family: theme.fontFamily
    font.pixelSize: 16
    font.weight: Font.DemiBold
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    focus: visible && content.isNameFocused
    onTextEdited: content.draftModel.name = text
    Accessible.role: Accessible.EditableText
    Accessible.name: content.nameAccessibleName

    background: Rectangle {
        radius: 18
        color: root.look.pillFill
        border.width: 1
        border.color: root.look.pillBorder
    }
}
