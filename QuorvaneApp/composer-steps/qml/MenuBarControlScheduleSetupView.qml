import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The duration and schedule steps: "Ongoing" or "Timed goal", with the compact settings under the chosen one.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlScheduleSetup setup
    required property PopupExternalInteractions interaction

    spacing: 10

    Repeater {
        model: 2

        MenuBarChoicePill {
            id: option
            required property int index
            readonly property bool isTimedOption: index === 1
            objectName: isTimedOption ? "scheduleTimedGoal" : "scheduleOngoing"
            width: root.width
            theme: root.theme
            symbolName: isTimedOption ? "calendar.badge.clock" : "infinity"
            title: isTimedOption ? root.setup.timedTitle : root.setup.ongoingTitle
            detail: isTimedOption ? root.setup.timedDetail : root.setup.ongoingDetail
            isSelected: root.setup.isTimed === isTimedOption
            adaptsSelectionToAppearance: true
            onClicked: isTimedOption ? root.setup.chooseTimedGoal() : root.setup.chooseOngoing()

            MenuBarScheduleCompactSettings {
                x: 14
                width: option.width - 28
                height: visible ? implicitHeight + 8 : 0
                visible: option.isSelected
                theme: root.theme
                setup: root.setup
                interaction: root.interaction
                Accessible.role: Accessible.Grouping
                Accessible.name: root.setup.settingsAccessibleName
            }
        }
    }
}
