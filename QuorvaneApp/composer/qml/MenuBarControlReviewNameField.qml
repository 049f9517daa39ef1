import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The review step's labelled name field; its edge darkens while it has the keyboard.
Column {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlStepContent content

    spacing: 6

    Text {
        text: root.content.reviewNameLabel
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.look.secondaryInk
    }

    TextField {
        id: field
        objectName: "Control optional name input"
        width: parent.width
        implicitHeight: Math.max(40, contentHeight + topPadding + bottomPadding)
        text: root.content.draftModel.name
        placeholderText: root.content.reviewNamePlaceholder
        placeholderTextColor: root.look.secondaryInk
        color: root.look.ink
        font.family: root.theme.fontFamily
        font.pixelSize: 14
        leftPadding: 12
        rightPadding: 12
        verticalAlignment: TextInput.AlignVCenter
        focus: root.visible && root.content.isNameFocused
        onTextEdited: root.content.draftModel.name = text
        Accessible.role: Accessible.EditableText
        Accessible.name: root.content.nameAccessibleName

        background: Rectangle {
            radius: 10
            color: root.look.fieldFill
            border.width: field.activeFocus ? 1.5 : 1
            border.color: field.activeFocus ? root.look.focusedFieldBorder : root.look.fieldBorder
        }
    }
}
