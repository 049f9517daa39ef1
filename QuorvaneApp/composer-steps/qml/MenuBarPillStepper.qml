import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// A label with a small up-and-down stepper beside it; the arrow keys step it too.
FocusScope {
    id: root

    required property ViewTheme theme
    required property menuBarDatePillLook pillLook
    required property string text
    required property string placeholder
    required property string accessibleName
    required property bool canIncrease
    required property bool canDecrease
    property bool alignsTrailing: false

    signal stepped(int delta)

    implicitWidth: label.width + 6 + arrows.width
    implicitHeight: Math.max(label.implicitHeight, arrows.height)
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: accessibleName
    Accessible.description: text
    Accessible.onIncreaseAction: root.stepped(1)
    Accessible.onDecreaseAction: root.stepped(-1)
    Keys.onUpPressed: root.stepped(1)
    Keys.onDownPressed: root.stepped(-1)

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        width: sizing.implicitWidth
        horizontalAlignment: root.alignsTrailing ? Text.AlignRight : Text.AlignLeft
        text: root.text
        font: sizing.font
        color: root.pillLook.ink
    }

    Text {
        id: sizing
        visible: false
        text: root.placeholder
        font.family: root.theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }

    Rectangle {
        id: arrows
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 24
        radius: 5
        color: root.pillLook.pressedFill
        border.width: root.activeFocus ? 1 : 0
        border.color: root.pillLook.chevron

        Column {
            anchors.centerIn: parent

            SymbolImage {
                symbol: "chevron.up"
                side: 10
                tint: root.canIncrease ? root.pillLook.chevron : root.pillLook.disabledChevron
                TapHandler { onTapped: root.stepped(1) }
            }

            SymbolImage {
                symbol: "chevron.down"
                side: 10
                tint: root.canDecrease ? root.pillLook.chevron : root.pillLook.disabledChevron
                TapHandler { onTapped: root.stepped(-1) }
            }
        }
    }
}
