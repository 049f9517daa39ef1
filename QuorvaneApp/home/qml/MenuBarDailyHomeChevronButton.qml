import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A 32-point square that steps the daily home back or forward.
AbstractButton {
    id: root

    required property ViewTheme theme
    property string symbol

    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            symbol: root.symbol
            side: 17
            tint: root.enabled ? root.theme.secondary : root.theme.home.dimmedText
        }
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: root.activeFocus ? 1 : 0
        border.color: root.theme.secondary
    }
}
