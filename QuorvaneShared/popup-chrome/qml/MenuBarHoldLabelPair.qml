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

    component HoldLabel: Text {
        id: label
        required property ViewTheme theme
        property bool shown: false
        anchors.fill: parent
        leftPadding: MenuBarHoldStyles.labelPadding
        rightPadding: MenuBarHoldStyles.labelPadding
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: theme.fontFamily
        font.pixelSize: MenuBarHoldStyles.fontSize
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(MenuBarHoldStyles.fontSize * MenuBarHoldStyles.minimumFontScale)
        maximumLineCount: 1
        elide: Text.ElideRight
        opacity: shown ? 1 : 0
        scale: shown ? 1 : MenuBarHoldStyles.hiddenLabelScale
        Behavior on opacity { NumberAnimation { duration: label.theme.motion.arm; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: label.theme.motion.arm; easing.type: Easing.OutCubic } }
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
