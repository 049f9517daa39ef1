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
        property bool shown: false
        anchors.fill: parent
        leftPadding: MenuBarHoldStyles.labelPadding
        rightPadding: MenuBarHoldStyles.labelPadding
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarHoldStyles.fontSize
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(MenuBarHoldStyles.fontSize * MenuBarHoldStyles.minimumFontScale)
        maximumLineCount: 1
        elide: Text.ElideRight
        color: root.textColor
        opacity: shown ? 1 : 0
        scale: shown ? 1 : MenuBarHoldStyles.hiddenLabelScale
        Behavior on opacity { NumberAnimation { duration: root.theme.motion.arm; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: root.theme.motion.arm; easing.type: Easing.OutCubic } }
    }

    HoldLabel {
        text: root.title
        shown: !root.isArmed
    }

    HoldLabel {
        text: root.holdTitle
        shown: root.isArmed
    }
}
