import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The card at the top of the popup while an included browser is open without access: what is wrong in a headline
// and a line, and the button that restarts the browser with access.
PopupCard {
    id: root

    required property MenuBarBrowserAccessCardModel model

    padding: 18
    Accessible.role: Accessible.Grouping
    Accessible.name: model.title

    Row {
        width: parent.width
        spacing: 12

        SymbolImage {
            id: mark
            symbol: "exclamationmark.shield.fill"
            side: 22
            tint: root.theme.secondary
        }

        Column {
            width: parent.width - mark.width - parent.spacing
            spacing: 6

            Text {
                objectName: "browserAccessTitle"
                width: parent.width
                text: root.model.title
                wrapMode: Text.WordWrap
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "browserAccessMessage"
                width: parent.width
                text: root.model.message
                wrapMode: Text.WordWrap
                color: root.theme.secondary
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    PopupActionButton {
        objectName: "browserAccessRestart"
        anchors.right: parent.right
        visible: root.model.showsAction
        theme: root.theme
        isPrimary: true
        text: root.model.actionTitle
        enabled: root.model.isActionEnabled
        Accessible.name: text
        onClicked: root.model.restart()
    }
}
