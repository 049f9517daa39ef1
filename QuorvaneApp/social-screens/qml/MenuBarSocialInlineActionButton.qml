import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// A button of a leaderboard row's actions panel: a regular or a destructive capsule with a symbol and a title.
AbstractButton {
    id: root

    required property ViewTheme theme
    property string symbol
    property bool isDestructive: false
    readonly property menuBarSocialLook look: theme.social
    readonly property color foreground: isDestructive ? look.inlineDestructiveText : look.inlineRegularText

    focusPolicy: Qt.NoFocus
    implicitHeight: 32
    leftPadding: 8
    rightPadding: 8
    opacity: enabled ? 1 : 0.44
    scale: down ? MenuBarSocialStyles.pressedScale : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    Behavior on scale {
        NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: height / 2
        color: root.isDestructive ? root.look.inlineDestructiveFill : root.look.inlineRegularFill
        opacity: root.down ? 0.7 : 1
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 6

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.symbol
                side: 13
                tint: root.foreground
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.foreground
            }
        }
    }
}
