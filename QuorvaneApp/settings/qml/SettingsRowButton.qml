import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A plain full-width row that acts as a button: an optional leading symbol in an 18-point frame, the title, and
// something at the trailing end (a hint text or the lock). The whole row takes the click.
AbstractButton {
    id: root

    required property ViewTheme theme
    property string symbol
    property color tint: theme.primary
    property string trailingText
    property settingsProtection protection
    readonly property settingsLook look: theme.settings

    spacing: 10
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        color: "transparent"
        radius: 6
        border.width: root.visualFocus ? 2 : 0
        border.color: root.look.focusRing
    }

    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    contentItem: null

    Row {
        id: content
        x: root.leftPadding
        y: root.topPadding
        width: root.availableWidth
        spacing: root.spacing

        Item {
            visible: root.symbol.length > 0
            width: 18
            height: title.implicitHeight

            SymbolImage {
                anchors.centerIn: parent
                symbol: root.symbol
                side: 15
                tint: root.tint
            }
        }

        Text {
            id: title
            width: root.availableWidth - x - (mark.visible ? root.spacing + mark.width : 0)
                - (trailing.visible ? root.spacing + trailing.width : 0)
            text: root.text
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            color: root.tint
            elide: Text.ElideRight
        }

        SettingsProtectionMark {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            protection: root.protection
        }

        Text {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailingText.length > 0
            width: visible ? implicitWidth : 0
            text: root.trailingText
            font.family: root.theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.look.tertiary
        }
    }
}
