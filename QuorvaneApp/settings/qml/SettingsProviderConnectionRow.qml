import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A provider of the account card: its mark, "Apple account", and "Connected", "Connect" or a spinner while it is
// being linked. A connected provider cannot be pressed.
Column {
    id: root

    required property ViewTheme theme
    required property settingsProviderConnection connection
    readonly property settingsLook look: theme.settings

    signal pressed

    AbstractButton {
        id: button
        objectName: root.objectName + "Button"
        width: parent.width
        topPadding: 10
        bottomPadding: 10
        enabled: !root.connection.isBlocked
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: root.connection.accessibleName
        Accessible.onPressAction: button.clicked()
        onClicked: root.pressed()

        background: Rectangle {
            color: "transparent"
            radius: 6
            border.width: button.visualFocus ? 2 : 0
            border.color: root.look.focusRing
        }

        implicitHeight: content.implicitHeight + topPadding + bottomPadding
        contentItem: null

        Row {
            id: content
            x: button.leftPadding
            y: button.topPadding
            width: button.availableWidth
            spacing: 10

            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter

                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.connection.symbol
                    side: 14
                    tint: root.theme.primary
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: button.availableWidth - 28 - 10 - trailing.width
                text: root.connection.title
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.theme.primary
                elide: Text.ElideRight
            }

            Item {
                id: trailing
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(state.implicitWidth, 16)
                height: 16

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: root.connection.isLinking
                    running: visible
                }
                Text {
                    id: state
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.connection.isLinking
                    text: root.connection.stateText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: root.connection.isConnected ? root.theme.secondary : root.theme.primary
                }
            }
        }
    }

    SettingsDivider {
        color: root.look.tintedDivider
    }
}
