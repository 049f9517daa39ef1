import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One day of the month grid.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarDatePillLook pillLook
    required property menuBarDatePickerDay modelData

    signal picked(menuBarDatePickerDay day)

    width: 28
    height: 26
    enabled: modelData.isSelectable
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: modelData.accessibleName
    Accessible.checkable: true
    Accessible.checked: modelData.isSelected
    onClicked: root.picked(root.modelData)

    background: Rectangle {
        radius: 8
        color: root.hovered && !root.modelData.isSelected ? root.pillLook.pressedFill : root.modelData.fill
        border.width: root.visualFocus ? 1 : 0
        border.color: root.pillLook.chevron
    }

    contentItem: Text {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.modelData.text
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: root.modelData.isSelected ? Font.Bold : Font.Medium
        color: root.modelData.ink
    }
}
