import QtQuick
import Quorvane.UiKit

// The delayed hover label of an icon button; it never takes hits and is hidden from assistive technologies.
Rectangle {
    id: root

    required property ViewTheme theme
    property string title
    property bool shown: false
    readonly property popupChromeButtonLook look: PopupButtonStyles.chrome(theme.isDark)

    implicitWidth: label.implicitWidth + 2 * PopupButtonStyles.tooltipHorizontalPadding
    implicitHeight: label.implicitHeight + 2 * PopupButtonStyles.tooltipVerticalPadding
    width: implicitWidth
    height: implicitHeight
    radius: PopupButtonStyles.tooltipRadius
    color: look.tooltipFill
    border.width: 0.5
    border.color: look.tooltipOutline
    opacity: shown && title.length > 0 ? 1 : 0
    visible: opacity > 0
    z: 10
    Accessible.ignored: true

    Behavior on opacity {
        NumberAnimation { duration: root.theme.motion.tooltip; easing.type: Easing.OutCubic }
    }

    Rectangle {
        z: -1
        x: 0
        y: 2
        width: parent.width
        height: parent.height
        radius: parent.radius
        color: root.look.tooltipShadow
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        font.family: root.theme.fontFamily
        font.pixelSize: PopupButtonStyles.tooltipFontSize
        font.weight: Font.Medium
        color: root.look.tooltipText
    }
}
