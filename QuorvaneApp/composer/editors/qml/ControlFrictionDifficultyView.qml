import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The "Difficulty" slider: the value in words, what it means, the track with its thumb, and the three labels.
Column {
    id: root

    required property ViewTheme theme
    required property ControlDraftModel draftModel
    readonly property controlFrictionDifficultyLook look: theme.composer.difficulty

    spacing: 12

    ControlFrictionDifficultyControl {
        id: control
        draftModel: root.draftModel
        trackWidth: root.width
    }

    Row {
        width: parent.width

        Text {
            id: heading
            text: control.title
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.look.titleInk
        }

        Text {
            objectName: "difficultyValue"
            width: parent.width - heading.width
            horizontalAlignment: Text.AlignRight
            text: control.valueText
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
            color: root.look.valueInk
            elide: Text.ElideLeft
        }
    }

    Text {
        objectName: "difficultyDetail"
        width: parent.width
        text: control.detailText
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.look.detailInk
        wrapMode: Text.WordWrap
    }

    ControlFrictionDifficultyTrack {
        width: parent.width
        theme: root.theme
        control: control
    }

    Item {
        width: parent.width
        height: 18

        Repeater {
            model: control.labels

            Text {
                required property controlFrictionDifficultyLabel modelData
                x: modelData.x - width / 2
                y: 8 - height / 2
                text: modelData.text
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.look.labelInk
            }
        }
    }
}
