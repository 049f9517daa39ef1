import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// One row of a popover menu: an optional checkmark column, the icon and the title, on a tint when the menu marks
// its current choice that way.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarNativeMenuItem item
    property int rowHeight: 34
    // A thin separator above the row, for every row but the first.
    property bool showsDivider: false

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: rowHeight + topPadding
    implicitWidth: leftPadding + implicitContentWidth + rightPadding
    topPadding: showsDivider ? 1 : 0
    bottomPadding: 0
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.MenuItem
    Accessible.name: item.title
    Accessible.checkable: item.hasCheckmarkColumn || item.isTinted
    Accessible.checked: item.isSelected || item.isTinted
    Accessible.onPressAction: root.clicked()

    background: Item {
        Rectangle {
            visible: root.showsDivider
            width: parent.width
            height: 1
            color: root.theme.materialEdge
        }

        Rectangle {
            radius: 6
            anchors.fill: parent
            anchors.topMargin: root.topPadding
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            color: root.theme.primary
            opacity: root.hovered || root.item.isTinted ? 0.08 : 0
        }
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
