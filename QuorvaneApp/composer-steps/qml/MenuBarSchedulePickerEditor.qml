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
            color: MenuBarControlStepStyles.error(root.theme.isDark)
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Column {
        id: duration
        width: parent.width
        visible: root.picker.route === 2
        spacing: 8

        MenuBarStepperPill {
            objectName: "schedulePickerDurationCount"
            width: parent.width
            theme: root.theme
            title: root.picker.durationCountTitle
            value: root.picker.durationCount
            options: root.picker.durationCountOptions
            suffix: root.picker.durationUnitTitle
            onValueChosen: value => root.picker.chooseDurationCount(value)
        }
        MenuBarStepperPill {
            objectName: "schedulePickerDurationUnit"
            width: parent.width
            theme: root.theme
            title: root.picker.durationUnitFieldTitle
            value: root.picker.durationUnit
            options: [0, 1, 2, 3]
            valueLabel: root.picker.durationUnitTitle
            onValueChosen: value => root.picker.chooseDurationUnit(value)
        }
    }

    Rectangle {
        id: endDate
        width: parent.width
        visible: root.picker.route === 3
        implicitHeight: 58
        radius: 18
        color: MenuBarControlStepStyles.white(0.16)
        border.width: 1
        border.color: MenuBarControlStepStyles.ink(root.theme.isDark, 0.06)

        Text {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            text: root.picker.endDateTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: MenuBarControlStepStyles.ink(root.theme.isDark, 1)
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: "schedulePickerEndDate"
                anchors.verticalCenter: parent.verticalCenter
                text: root.picker.endDateText
                font.family: root.theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: MenuBarControlStepStyles.ink(root.theme.isDark, 1)
            }
            MenuBarStepperButtons {
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                accessibleName: root.picker.endDateTitle + ", " + root.picker.endDateText
                canIncrement: true
                canDecrement: root.picker.canMoveEndDateBack
                onIncrement: root.picker.moveEndDate(1)
                onDecrement: root.picker.moveEndDate(-1)
            }
        }
    }
}
