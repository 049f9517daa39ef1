import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// A finish-page card: its symbol at the top-left, title and subtitle at the bottom-left, and its switch at the
// bottom-right. The switch shows `isOn` and only reports a flip; the owner decides what it becomes.
Rectangle {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property string symbol
    required property string title
    required property string subtitle
    required property bool isOn

    signal flipped(bool isOn)

    radius: 20
    color: look.tileTint
    border.width: 1
    border.color: look.tileBorder

    SymbolImage {
        x: 18 + 3
        y: 18 + 3
        symbol: root.symbol
        side: 16
        tint: root.look.tileIcon
    }

    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.right: toggle.left
        anchors.margins: 18
        spacing: 6

        Text {
            width: parent.width
            text: root.title
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.look.title
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: root.subtitle
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.look.secondaryText
            // A subtitle longer than the room beside the switch wraps instead of losing its end.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MacSwitch {
        id: toggle
        objectName: root.objectName + "Switch"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 18
        theme: root.theme
        size: MacSwitchSizing.Regular
        checkable: false
        checked: root.isOn
        text: root.title
        onClicked: root.flipped(!root.isOn)
    }
}
