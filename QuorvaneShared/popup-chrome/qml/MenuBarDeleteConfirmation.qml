import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit

// Guards deleting a control behind a button held for a few seconds, beside a button that backs out.
PopupCard {
    id: root

    required property ViewClock clock
    required property string title
    required property string message
    required property string deleteTitle
    required property string holdTitle
    required property string cancelTitle
    required property real holdDuration

    signal deleteConfirmed
    signal cancelled

    cornerRadius: 20
    spacing: 12
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: root.title
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.theme.primary
        }
        Text {
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.theme.secondary
            wrapMode: Text.WordWrap
        }
    }

    RowLayout {
        width: parent.width
        spacing: 10

        MenuBarHoldProgressAction {
            objectName: "deleteHold"
            Layout.fillWidth: true
            theme: root.theme
            clock: root.clock
            title: root.deleteTitle
            holdTitle: root.holdTitle
            holdDuration: root.holdDuration
            buttonHeight: 40
            onActivated: root.deleteConfirmed()
        }
        PopupActionButton {
            objectName: "dontDelete"
            theme: root.theme
            text: root.cancelTitle
            onClicked: root.cancelled()
        }
    }
}
