import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// A fixed-height line for a message, so that the page never jumps when one comes or goes.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property string text
    property bool isError: true

    implicitHeight: 32

    Text {
        objectName: "messageText"
        anchors.fill: parent
        visible: root.text.length > 0
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        color: root.isError ? root.look.errorText : root.look.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
