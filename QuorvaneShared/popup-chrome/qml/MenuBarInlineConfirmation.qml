import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit

// A question with two buttons, shown in place of a form's actions.
PopupCard {
    id: root

    required property string title
    required property string message
    required property string primaryTitle
    required property string secondaryTitle

    signal primaryAction
    signal secondaryAction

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

        PopupActionButton {
            objectName: "inlineConfirmationPrimary"
            theme: root.theme
            isPrimary: true
            text: root.primaryTitle
            onClicked: root.primaryAction()
        }
        PopupActionButton {
            objectName: "inlineConfirmationSecondary"
            theme: root.theme
            text: root.secondaryTitle
            onClicked: root.secondaryAction()
        }
        Item { Layout.fillWidth: true }
    }
}
