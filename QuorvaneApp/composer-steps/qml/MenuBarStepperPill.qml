import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// A labelled value with a stepper that moves through a fixed list of allowed values. It reports the value to
// write; the owner stores it.
Item {
    id: root

    required property ViewTheme theme
    property string title
    property string detail
    property alias value: stepper.value
    property alias options: stepper.options
    property alias suffix: stepper.suffix
    property alias valueLabel: stepper.valueLabel
    property bool isEmbedded: false
    readonly property color ink: theme.ink

    signal valueChosen(int value)

    implicitHeight: Math.max(isEmbedded ? 40 : 0, row.implicitHeight + (isEmbedded ? 0 : 28))

    MenuBarStepperPillModel {
        id: stepper
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.isEmbedded
        radius: 18
        color: MenuBarControlStepStyles.white(0.16)
        border.width: 1
        border.color: MenuBarControlStepStyles.ink(root.theme.ink, 0.06)
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: root.isEmbedded ? 0 : 14
        width: parent.width - 2 * x
        spacing: 12

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - valueText.implicitWidth - buttons.width - 2 * row.spacing
            spacing: 4
            Text {
                width: parent.width
                text: root.title
                font.family: root.theme.fontFamily
                font.pixelSize: root.isEmbedded ? 12 : 15
                font.weight: root.isEmbedded ? Font.Medium : Font.DemiBold
                color: root.ink
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: root.detail.length > 0
                text: root.detail
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: MenuBarControlStepStyles.ink(root.theme.ink, 0.55)
                wrapMode: Text.WordWrap
            }
        }

        Text {
            id: valueText
            objectName: "stepperPillValue"
            anchors.verticalCenter: parent.verticalCenter
            text: stepper.valueText
            font.family: root.theme.fontFamily
            font.pixelSize: root.isEmbedded ? 12 : 15
            font.weight: root.isEmbedded ? Font.Medium : Font.DemiBold
            color: root.ink
        }

        MenuBarStepperButtons {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            accessibleName: root.title + ", " + stepper.valueText
            canIncrement: stepper.canIncrement
            canDecrement: stepper.canDecrement
            onIncrement: root.valueChosen(stepper.incrementedValue)
            onDecrement: root.valueChosen(stepper.decrementedValue)
        }
    }
}
