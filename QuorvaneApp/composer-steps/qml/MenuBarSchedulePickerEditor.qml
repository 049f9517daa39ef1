import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The editor of the picker's route: the day chips, the two times, the duration or the end date.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarSchedulePicker picker

    implicitHeight: [days, hours, duration, endDate][picker.route].implicitHeight

    Row {
        id: days
        objectName: "schedulePickerDays"
        width: parent.width
        visible: root.picker.route === 0
        spacing: 8

        Repeater {
            model: root.picker.dayChips
            ControlDayChip {
                required property controlDayChipItem modelData
                width: (days.width - 6 * days.spacing) / 7
                theme: root.theme
                letter: modelData.letter
                dayName: modelData.name
                isSelected: modelData.isSelected
                onClicked: root.picker.toggleDay(modelData.day)
            }
        }
    }

    Column {
        id: hours
        width: parent.width
        visible: root.picker.route === 1
        spacing: 10

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            MenuBarSchedulePickerTimeCard {
                theme: root.theme
                label: root.picker.fromTitle
                fields: root.picker.startFields
                fieldNames: root.picker.fieldNames
                onFieldChosen: (field, value) => root.picker.setTimeField(false, field, value)
            }
            MenuBarSchedulePickerTimeCard {
                theme: root.theme
                label: root.picker.toTitle
                fields: root.picker.endFields
                fieldNames: root.picker.fieldNames
                onFieldChosen: (field, value) => root.picker.setTimeField(true, field, value)
            }
        }

        Text {
            objectName: "schedulePickerWindowError"
            width: parent.width
            visible: root.picker.showsWindowError
            text: root.picker.windowError
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            color: root.theme.destructive
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    MenuBarDurationPill {
        id: duration
        objectName: "schedulePickerDuration"
        width: parent.width
        visible: root.picker.route === 2
        theme: root.theme
        look: root.theme.composer
        pill: root.picker.durationPill
    }

    MenuBarDatePill {
        id: endDate
        objectName: "schedulePickerEndDate"
        width: parent.width
        visible: root.picker.route === 3
        theme: root.theme
        look: root.theme.composer
        pill: root.picker.endDatePill
    }
}
