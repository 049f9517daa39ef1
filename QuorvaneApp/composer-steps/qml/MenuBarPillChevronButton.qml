import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// A chevron in a 22-point circle that all responds to the pointer.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property string symbol
    required property color tint

    implicitWidth: 22
    implicitHeight: 22
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: root.visualFocus ? 1 : 0
        border.color: root.tint
    }

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            symbol: root.symbol
            side: 12
            tint: root.tint
        }
    }
}
