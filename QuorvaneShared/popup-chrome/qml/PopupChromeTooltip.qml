import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The delayed hover label of an icon button. It lies above everything in the window, never takes hits or the
// keyboard, and is hidden from assistive technologies.
Popup {
    id: root

    required property ViewTheme theme
    property string title
    property bool shown: false
    readonly property popupChromeButtonLook look: theme.chromeButton

    visible: shown && title.length > 0
    closePolicy: Popup.NoAutoClose
    focus: false
    modal: false
    padding: 0
    leftPadding: PopupButtonStyles.tooltipHorizontalPadding
    rightPadding: PopupButtonStyles.tooltipHorizontalPadding
    topPadding: PopupButtonStyles.tooltipVerticalPadding
    bottomPadding: PopupButtonStyles.tooltipVerticalPadding

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.theme.motion.tooltip; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.theme.motion.tooltip; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: PopupButtonStyles.tooltipRadius
        color: root.look.tooltipFill
        border.width: 0.5
        border.color: root.look.tooltipOutline

        Rectangle {
            z: -1
            y: 2
            width: parent.width
            height: parent.height
            radius: parent.radius
            color: root.look.tooltipShadow
        }
    }

    contentItem: Text {
        text: root.title
        font.family: root.theme.fontFamily
        font.pixelSize: PopupButtonStyles.tooltipFontSize
        font.weight: Font.Medium
        color: root.look.tooltipText
        Accessible.ignored: true
    }
}
