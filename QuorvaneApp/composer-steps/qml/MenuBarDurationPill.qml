import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The fixed-duration pill: "For the next" at the leading edge, the amount and the unit with their steppers at the
// trailing edge, however wide the pill is given.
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

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        SymbolImage {
            symbol: "clock"
            side: 14
            tint: root.pillLook.ink
        }

        Text {
            text: root.pill.title
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.pillLook.ink
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            implicitHeight: 1
        }

        MenuBarPillStepper {
            objectName: "durationAmount"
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
