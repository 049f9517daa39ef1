import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The locked countdown: a red capsule that fills from the leading edge, its text white over the fill.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarControlProtectionCountdown countdown

    objectName: "protectionCountdown"
    Accessible.role: Accessible.Indicator
    Accessible.name: countdown ? countdown.accessibilityName : ""
    Accessible.description: countdown ? countdown.accessibilityHint : ""

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: MenuBarControlsStyles.countdownTrack
        clip: true

        Rectangle {
            id: fill
            width: track.width * (root.countdown ? root.countdown.elapsedFraction : 0)
            height: track.height
            radius: track.radius
            color: MenuBarControlsStyles.countdownFill
        }

        Text {
            objectName: "countdownText"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.countdown ? root.countdown.text : ""
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.countdownFontSize
            font.weight: Font.DemiBold
            color: root.theme.controls.countdownText
            Accessible.ignored: true
        }

        // The same text in white, shown only where the fill lies under it.
        Item {
            width: fill.width
            height: parent.height
            clip: true

            Text {
                width: track.width
                height: track.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.countdown ? root.countdown.text : ""
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarControlsStyles.countdownFontSize
                font.weight: Font.DemiBold
                color: "white"
                Accessible.ignored: true
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: MenuBarControlsStyles.countdownBorder
    }
}
