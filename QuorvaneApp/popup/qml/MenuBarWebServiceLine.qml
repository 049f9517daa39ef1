import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The line at the top of the popup that says why blocked tabs can't show their page and what to do; it takes no
// room while it has nothing to say.
Item {
    id: root

    required property MenuBarWebServiceLineModel line
    required property ViewTheme theme

    implicitHeight: root.line.isShown ? label.implicitHeight + 2 * root.line.verticalPadding : 0
    visible: root.line.isShown

    Rectangle {
        anchors.fill: parent
        color: root.theme.destructive
        opacity: root.line.tintOpacity
    }

    Text {
        id: label
        objectName: "webServiceLineText"
        anchors.fill: parent
        anchors.leftMargin: root.line.horizontalPadding
        anchors.rightMargin: root.line.horizontalPadding
        anchors.topMargin: root.line.verticalPadding
        anchors.bottomMargin: root.line.verticalPadding
        text: root.line.text
        color: root.theme.primary
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        font.family: root.theme.fontFamily
        font.pixelSize: root.line.fontSize
        font.weight: Font.Medium
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.line.text
    }
}
