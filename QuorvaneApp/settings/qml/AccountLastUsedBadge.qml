import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Used last time" on the corner of the provider used for the last sign-in: white on black on the primary button,
// dark on white elsewhere.
Rectangle {
    id: root

    required property ViewTheme theme
    required property bool isPrimary

    width: label.implicitWidth + 14
    height: label.implicitHeight + 6
    radius: height / 2
    color: isPrimary ? "black" : "white"
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        text: "Used last time"
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: root.isPrimary ? "white" : "#212122"
    }
}
