import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The friction step: the difficulty (how many frictions stack before a session) over the frictions to draw from,
// each with a switch, a preview and, for a wait or a breath, its settings. Without difficulty the list rests.
Column {
    id: root

    required property ViewTheme theme
    required property FrictionStackCountPicker picker

    spacing: 14

    Rectangle {
        width: parent.width
        height: difficulty.implicitHeight + 32
        radius: 18
        color: root.theme.composer.difficultyCardFill
        border.width: 1
        border.color: root.theme.composer.difficultyCardBorder

        ControlFrictionDifficultyView {
            id: difficulty
            objectName: "frictionDifficulty"
            x: 16
            y: 16
            width: parent.width - 32
            theme: root.theme
            draftModel: root.picker.draftModel
        }
    }

    Column {
        objectName: "frictionList"
        width: parent.width
        spacing: 10
        enabled: root.picker.isListEnabled
        opacity: root.picker.isListEnabled ? 1 : 0.36
        Behavior on opacity {
            NumberAnimation { duration: MenuBarControlStepStyles.settleDuration(root.theme.reducesMotion) }
        }

        Repeater {
            model: root.picker.rows
            FrictionStackCountPickerRow {
                required property frictionStackRow modelData
                width: parent.width
                theme: root.theme
                picker: root.picker
                row: modelData
            }
        }

        Text {
            objectName: "frictionRequirement"
            width: parent.width
            visible: root.picker.showsRequirement
            text: root.picker.requirementMessage
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: MenuBarControlStepStyles.ink(root.theme.ink, 0.58)
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.description: "Friction selection requirement"
        }
    }
}
