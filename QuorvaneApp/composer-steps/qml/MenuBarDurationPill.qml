import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The fixed-duration pill: "For the next", then the amount and the unit, each with its stepper.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarDurationPillModel pill
    readonly property menuBarDatePillLook pillLook: theme.datePill

    implicitHeight: row.implicitHeight + 20
    implicitWidth: row.implicitWidth + 32
    radius: 18
    color: look.pillFill
    border.width: 1
    border.color: look.pillBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "clock"
            side: 15
            tint: root.pillLook.ink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.pill.title
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.pillLook.ink
        }

        Item {
            width: 8
            height: 1
        }

        MenuBarPillStepper {
            objectName: "durationAmount"
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            pillLook: root.pillLook
            text: root.pill.amountText
            placeholder: root.pill.amountPlaceholder
            accessibleName: root.pill.amountAccessibleName
            canIncrease: root.pill.canIncreaseAmount
            canDecrease: root.pill.canDecreaseAmount
            alignsTrailing: true
            onStepped: (delta) => root.pill.stepAmount(delta)
        }

        MenuBarPillStepper {
            objectName: "durationUnit"
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            pillLook: root.pillLook
            text: root.pill.unitText
            placeholder: root.pill.unitPlaceholder
            accessibleName: root.pill.unitAccessibleName
            canIncrease: root.pill.canIncreaseUnit
            canDecrease: root.pill.canDecreaseUnit
            onStepped: (delta) => root.pill.stepUnit(delta)
        }
    }
}
