import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The lock of hardened quitting beside a row or a card's title; open while a grant covers every protecting control.
Item {
    id: root

    required property ViewTheme theme
    required property settingsProtection protection

    visible: protection.isPresent
    implicitWidth: visible ? 14 : 0
    implicitHeight: 14
    Accessible.role: Accessible.Graphic
    Accessible.name: protection.summary

    SymbolImage {
        anchors.centerIn: parent
        symbol: root.protection.symbol
        side: 12
        tint: root.theme.primary
    }

    HoverHandler {
        id: hover
    }

    ToolTip {
        visible: hover.hovered && root.protection.isPresent
        text: root.protection.summary
        delay: 500
    }
}
