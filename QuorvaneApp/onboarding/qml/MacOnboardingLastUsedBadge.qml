import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// "Used last time", pinned to the corner of the provider button used for the last sign-in.
Rectangle {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property bool isPrimary

    width: label.implicitWidth + 14
    height: label.implicitHeight + 6
    radius: height / 2
    color: isPrimary ? "black" : "white"

    Text {
        id: label
        anchors.centerIn: parent
        text: "Used last time"
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: root.isPrimary ? "white" : root.look.primaryText
    }
}
