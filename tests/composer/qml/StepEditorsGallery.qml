import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Sample screen: one step editor, chosen by name, at the composer's width.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property ControlDraftModel draftModel
    required property MenuBarControlOptionRows options
    required property MenuBarControlInlineLimits limits
    required property string editor
    readonly property menuBarControlComposerLook look: theme.composer

    width: 398
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 12

        MenuBarControlOptionRowsView {
            width: parent.width
            visible: root.editor === "access"
            theme: root.theme
            look: root.look
            options: root.options
            limits: root.limits
            rows: root.options.accessRows
        }

        MenuBarControlOptionRowsView {
            width: parent.width
            visible: root.editor === "unlock"
            theme: root.theme
            look: root.look
            options: root.options
            limits: root.limits
            rows: root.options.overrideRows
        }

        MenuBarControlOptionRowsView {
            width: parent.width
            visible: root.editor === "hardcore"
            theme: root.theme
            look: root.look
            options: root.options
            limits: root.limits
            rows: root.options.hardcoreRows
            showsHardcoreIntroduction: true
        }

        Rectangle {
            width: parent.width
            height: difficulty.implicitHeight + 32
            visible: root.editor === "difficulty"
            radius: 18
            color: root.theme.composer.difficultyCardFill

            ControlFrictionDifficultyView {
                id: difficulty
                x: 16
                y: 16
                width: parent.width - 32
                theme: root.theme
                draftModel: root.draftModel
            }
        }

        Column {
            width: parent.width
            visible: root.editor === "friction"
            spacing: 12

            Repeater {
                model: [0, 1]

                MenuBarFrictionConfigurationPill {
                    required property int modelData
                    width: parent.width
                    theme: root.theme
                    look: root.look
                    pill: MenuBarFrictionConfigurationPillModel {
                        draftModel: root.draftModel
                        index: modelData
                    }
                }
            }

            MenuBarFrictionConfigurationPill {
                width: parent.width
                theme: root.theme
                look: root.look
                isEmbedded: true
                pill: MenuBarFrictionConfigurationPillModel {
                    draftModel: root.draftModel
                    index: 0
                }
            }
        }

        ControlNameSuggestionLine {
            width: parent.width
            visible: root.editor === "names"
            theme: root.theme
            look: root.look
        }
    }
}
