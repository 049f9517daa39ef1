import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The account deletion tray's content: a warning, a way back and the ten-second hold that deletes the account.
Column {
    id: root

    required property MenuBarAccountDeletionTrayModel model
    required property ViewTheme theme
    required property ViewClock clock
    readonly property color red: theme.popupPages.deletionRed

    spacing: 16

    Row {
        width: parent.width
        spacing: 12

        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: root.theme.popupPages.deletionIconHalo

            SymbolImage {
                anchors.centerIn: parent
                symbol: "trash.fill"
                side: 20
                tint: root.red
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44 - 30 - 2 * parent.spacing
            text: root.model.title
            color: root.theme.primary
            font.family: root.theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AbstractButton {
            objectName: "deletionCloseButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            enabled: !root.model.isDeleting
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: root.model.keepAccountTitle
            Accessible.onPressAction: root.model.keepAccount()
            onClicked: root.model.keepAccount()

            background: Rectangle {
                radius: 15
                color: root.theme.tray.closeFill
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    side: 12
                    tint: root.theme.primary
                }
            }
        }
    }

    MenuBarAccountDeletionText {
        width: parent.width
        theme: root.theme
        text: root.model.body
        color: root.theme.secondary
    }

    MenuBarAccountDeletionText {
        objectName: "deletionError"
        width: parent.width
        visible: root.model.hasError
        theme: root.theme
        text: root.model.errorMessage
        color: root.red
        Accessible.name: root.model.errorAccessibleName
    }

    Column {
        width: parent.width
        spacing: 10

        AbstractButton {
            objectName: "keepAccountButton"
            enabled: !root.model.isDeleting
            focusPolicy: Qt.TabFocus
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight + 8
            Accessible.role: Accessible.Button
            Accessible.name: root.model.keepAccountTitle
            Accessible.onPressAction: root.model.keepAccount()
            onClicked: root.model.keepAccount()

            contentItem: Text {
                text: root.model.keepAccountTitle
                color: root.theme.secondary
                opacity: parent.enabled ? 1 : 0.5
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
            }
        }

        MenuBarHoldProgressAction {
            objectName: root.model.confirmIdentifier
            width: parent.width
            theme: root.theme
            clock: root.clock
            title: root.model.deleteTitle
            holdTitle: root.model.holdTitle
            holdDuration: root.model.holdDuration
            buttonHeight: 48
            enabled: !root.model.isDeleting
            onActivated: root.model.startDeletion()
        }
    }
}
