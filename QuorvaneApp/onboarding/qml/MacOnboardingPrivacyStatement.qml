import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// "Your app and website usage data … never leaves your device.", its second line marked by a slanted mint
// highlight that sweeps in from the leading edge a moment after the statement appears.
Column {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingDelayedReveal highlight
    required property string lead
    required property string emphasis
    required property string detail
    readonly property bool isRevealed: highlight.isRevealed
    readonly property int duration: highlight.animates ? motion.highlight : 0

    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: detail
    Component.onCompleted: highlight.appear()
    Component.onDestruction: highlight.disappear()

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        text: root.lead
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.look.secondaryText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: emphasisText.implicitWidth + 12
        height: emphasisText.implicitHeight + 4

        MacOnboardingSurface {
            id: highlightShape
            objectName: "privacyHighlight"
            anchors.fill: parent
            topLeftRadius: 8
            topRightRadius: 6
            bottomRightRadius: 9
            bottomLeftRadius: 5
            fillColor: root.look.highlight
            opacity: root.isRevealed ? 1 : 0
            transform: [
                Scale {
                    origin.x: 0
                    origin.y: highlightShape.height / 2
                    xScale: root.isRevealed ? 1 : 0.12
                    yScale: root.isRevealed ? 1 : 0.84

                    Behavior on xScale { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
                    Behavior on yScale { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
                },
                Rotation {
                    origin.x: highlightShape.width / 2
                    origin.y: highlightShape.height / 2
                    angle: -0.4
                }
            ]

            Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
        }

        Text {
            id: emphasisText
            anchors.centerIn: parent
            text: root.emphasis
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.look.primaryText
            Accessible.ignored: true
        }
    }
}
