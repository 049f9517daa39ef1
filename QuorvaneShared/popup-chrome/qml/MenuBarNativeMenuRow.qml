import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// One row of a popover menu: an optional checkmark column, the icon and the title.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarNativeMenuItem item
    property int rowHeight: 34

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: rowHeight
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.MenuItem
    Accessible.name: item.title
    Accessible.checkable: item.hasCheckmarkColumn
    Accessible.checked: item.isSelected
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        radius: 6
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        color: root.theme.primary
        opacity: root.hovered ? 0.08 : 0
    }

    contentItem: Row {
        spacing: 8

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.item.hasCheckmarkColumn
            width: 12
            side: 12
            symbol: "checkmark"
            tint: root.theme.primary
            opacity: root.item.isSelected ? 1 : 0
        }

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.item.systemName
            side: 15
            tint: root.theme.primary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.item.title
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.theme.primary
        }
    }
}
