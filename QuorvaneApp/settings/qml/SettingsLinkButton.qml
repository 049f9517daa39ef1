import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A web link in the caption font; it opens its page in the browser.
AbstractButton {
    id: root

    required property ViewTheme theme
    readonly property settingsLook look: theme.settings

    focusPolicy: Qt.TabFocus
    padding: 2
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        color: "transparent"
        radius: 4
        border.width: root.visualFocus ? 2 : 0
        border.color: root.look.focusRing
    }

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        font.underline: root.hovered
        color: root.theme.secondary
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
