import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The card at the top of the home page while a session runs: its symbol, headline, the countdown and its buttons,
// centred in a rounded card. A row without data takes no space.
PopupCard {
    id: root

    required property MenuBarLiveStateViewModel model

    cornerRadius: model.cardCornerRadius
    padding: 20
    implicitHeight: stack.implicitHeight + 2 * padding
    Accessible.role: Accessible.Grouping
    Accessible.name: model.title

    Column {
        id: stack
        width: parent.width
        spacing: 16

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: root.model.symbolName
            side: 28
            tint: root.model.tint
            opacity: root.theme.popupPages.liveStateIconOpacity
        }

        MenuBarLiveStateText {
            objectName: "liveStateTitle"
            width: parent.width
            theme: root.theme
            text: root.model.title
            pixelSize: 17
        }

        MenuBarLiveStateText {
            width: parent.width
            visible: text.length > 0
            theme: root.theme
            text: root.model.subtitle
            pixelSize: 14
            maximumLineCount: 2
        }

        Text {
            objectName: "liveStateValue"
            width: parent.width
            visible: text.length > 0
            text: root.model.valueText
            horizontalAlignment: Text.AlignHCenter
            color: root.theme.primary
            font.family: root.theme.fontFamily
            font.pixelSize: 50
            font.weight: Font.Medium
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        MenuBarLiveStateText {
            width: parent.width
            visible: text.length > 0
            theme: root.theme
            text: root.model.detail
            pixelSize: 14
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.model.actions.length > 0
            spacing: 10

            Repeater {
                model: root.model.actions

                // qmllint disable unqualified
                // Qt 6.4's linter does not see that a delegate shares this file's ids.
                delegate: PopupActionButton {
                    required property menuBarPopupAction modelData
                    required property int index
                    objectName: "liveStateAction"
                    theme: root.theme
                    text: modelData.title
                    isPrimary: modelData.isPrimary
                    enabled: !modelData.isDisabled
                    Accessible.name: modelData.title
                    onClicked: root.model.runAction(index)
                }
            }
        }

        PopupActionButton {
            anchors.right: parent.right
            visible: root.model.showsOpenControlsHint
            theme: root.theme
            text: root.model.openControlsTitle
            Accessible.name: text
            onClicked: root.model.openControls()
        }
    }
}
