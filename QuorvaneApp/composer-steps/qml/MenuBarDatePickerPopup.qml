import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The date pill's month grid, in the window: the month with its paging arrows, the weekdays in the locale's
// order, and the days; days before the earliest date cannot be picked.
Popup {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarDatePillModel pill
    readonly property menuBarDatePillLook pillLook: theme.datePill

    function openAtSelection(): void {
        pill.showSelectedMonth()
        open()
    }

    objectName: "datePickerPopup"
    padding: 12
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        radius: 14
        color: root.pillLook.popupFill
        border.width: 1
        border.color: root.pillLook.popupBorder
    }

    contentItem: Column { // qmllint disable deferred-property-id
        spacing: 6

        Item {
            width: grid.width
            height: 24

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.pill.monthTitle
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: root.pillLook.ink
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                MenuBarPillChevronButton {
                    theme: root.theme
                    symbol: "chevron.left"
                    text: MenuBarDatePillStyles.previousMonthName
                    enabled: root.pill.canShowPreviousMonth
                    tint: enabled ? root.pillLook.chevron : root.pillLook.disabledChevron
                    onClicked: root.pill.showMonth(-1)
                }

                MenuBarPillChevronButton {
                    theme: root.theme
                    symbol: "chevron.right"
                    text: MenuBarDatePillStyles.nextMonthName
                    tint: root.pillLook.chevron
                    onClicked: root.pill.showMonth(1)
                }
            }
        }

        Grid {
            id: grid
            columns: 7
            columnSpacing: 2
            rowSpacing: 2

            Repeater {
                model: root.pill.weekdaySymbols

                Text {
                    required property string modelData
                    width: 28
                    height: 18
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font.family: root.theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: root.pillLook.weekdayInk
                }
            }

            Repeater {
                model: root.pill.days

                MenuBarDatePickerDayButton {
                    theme: root.theme
                    pillLook: root.pillLook
                    onPicked: (day) => { root.pill.choose(day.date); root.close() }
                }
            }
        }
    }
}
