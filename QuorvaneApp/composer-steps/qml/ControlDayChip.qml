import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One weekday of the schedule picker's day row: its letter on a rounded chip. It only reports clicks.
AbstractButton {
    id: root

    required property ViewTheme theme
    property string letter
    property string dayName
    property bool isSelected: false
    readonly property controlDayChipLook look: theme.composer.dayChip(isSelected)

    focusPolicy: Qt.StrongFocus
    topPadding: 8
    bottomPadding: 8
    implicitHeight: implicitContentHeight + 16
    Accessible.role: Accessible.CheckBox
    Accessible.name: dayName
    Accessible.checkable: true
    Accessible.checked: isSelected

    contentItem: Text {
        text: root.letter
        horizontalAlignment: Text.AlignHCenter
        font.family: root.theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: root.look.letter
    }

    background: Rectangle {
        radius: 14
        color: root.look.fill
        border.width: 1
        border.color: root.visualFocus ? MenuBarControlStepStyles.ink(root.theme.ink, 0.5) : root.look.border
    }
}
