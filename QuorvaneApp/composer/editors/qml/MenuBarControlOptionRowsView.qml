import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The choice cards of one step (access, override or hardcore mode), with the allowance card under "Allow some
// time" and the long wait's delay card under it.
Column {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlOptionRows options
    required property MenuBarControlInlineLimits limits
    // A list of menuBarControlOptionRow values from `options`.
    required property var rows
    property bool showsHardcoreIntroduction: false

    spacing: 10

    Text {
        width: parent.width
        visible: root.showsHardcoreIntroduction
        leftPadding: 2
        rightPadding: 2
        text: root.options.hardcoreIntroduction
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.look.secondaryInk
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: root.rows

        Column {
            id: entry
            required property menuBarControlOptionRow modelData
            width: root.width

            MenuBarControlOptionCard {
                width: parent.width
                theme: root.theme
                look: root.look
                row: entry.modelData
                onClicked: root.options.activate(entry.modelData)
            }

            // Built only under "Allow some time" while it is chosen, so the page holds one set of limit steppers.
            Loader {
                width: parent.width
                active: entry.modelData.showsLimits
                visible: active

                sourceComponent: MenuBarControlConfiguration {
                    objectName: "allowanceSettings"
                    theme: root.theme
                    look: root.look
                    accessibleName: root.limits.accessibleName
                    showsDisclosure: false
                    followsOwner: true
                    ownerExpansion: true

                    MenuBarControlInlineLimitsCard {
                        width: parent.width
                        theme: root.theme
                        limits: root.limits
                    }
                }
            }

            MenuBarControlConfiguration {
                width: parent.width
                visible: entry.modelData.showsDelayConfiguration
                theme: root.theme
                look: root.look
                accessibleName: root.options.delayAccessibilityLabel

                MenuBarConfigurationPresetRow {
                    width: parent.width
                    theme: root.theme
                    look: root.look
                    label: root.options.delayLabel
                    values: root.options.delayOptions
                    value: root.options.longWaitMinutes
                    showsMinutes: true
                    onSelected: (value) => root.options.chooseLongWaitMinutes(value)
                }
            }
        }
    }
}
