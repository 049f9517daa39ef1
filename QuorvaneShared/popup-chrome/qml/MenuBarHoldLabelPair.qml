import QtQuick
import Quorvane.UiKit

// The hold button's two labels on one centre: the title until the button is armed, then the hold title.
Item {
    id: root

    required property ViewTheme theme
    property string title
    property string holdTitle
    property bool isArmed: false
    property color textColor: "black"

    // A label blurs as it fades: at rest the sharp text shows alone, while it moves a blurred drawing of it.
    component HoldLabel: Item {
        id: label
        required property ViewTheme theme
        property string text
        property color color
        property bool shown: false
        anchors.fill: parent
        opacity: shown ? 1 : 0
        scale: shown ? 1 : MenuBarHoldStyles.hiddenLabelScale
        Behavior on opacity { NumberAnimation { duration: label.theme.motion.arm; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: label.theme.motion.arm; easing.type: Easing.OutCubic } }

        Text {
            anchors.fill: parent
            visible: !blur.isBlurred
            text: label.text
            color: label.color
            leftPadding: MenuBarHoldStyles.labelPadding
            rightPadding: MenuBarHoldStyles.labelPadding
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: label.theme.fontFamily
            font.pixelSize: MenuBarHoldStyles.fontSize
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(MenuBarHoldStyles.fontSize * MenuBarHoldStyles.minimumFontScale)
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        MenuBarHoldLabelBlur {
            id: blur
            anchors.fill: parent
            visible: isBlurred
            text: label.text
            fontFamily: label.theme.fontFamily
            textColor: label.color
            blurRadius: label.shown ? 0 : MenuBarHoldStyles.hiddenLabelBlur
            Behavior on blurRadius {
                NumberAnimation { duration: label.theme.motion.arm; easing.type: Easing.OutCubic }
            }
        }
    }

    HoldLabel {
        theme: root.theme
        text: root.title
        color: root.textColor
        shown: !root.isArmed
    }

    HoldLabel {
        theme: root.theme
        text: root.holdTitle
        color: root.textColor
        shown: root.isArmed
    }
}
