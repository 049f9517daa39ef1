import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// "Skip" and the pages' learn-more link: plain secondary text with a minimum height.
AbstractButton {
    id: root

    required property ViewTheme theme
    property real fontSize: 14
    property real minimumHeight: 34

    implicitWidth: implicitContentWidth + 16
    implicitHeight: Math.max(minimumHeight, implicitContentHeight)
    focusPolicy: Qt.StrongFocus
    opacity: down ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: Font.DemiBold
        font.underline: root.visualFocus
        color: root.theme.secondary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {}
}
