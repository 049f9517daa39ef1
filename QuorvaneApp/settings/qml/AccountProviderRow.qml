import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A settings-style sign-in row: the provider's mark, "Continue with …", and a chevron, or a spinner while its
// sign-in runs.
Column {
    id: root

    required property ViewTheme theme
    required property accountProviderChoice choice
    readonly property settingsLook look: theme.settings

    signal pressed

    z: choice.showsLastUsedBadge ? 1 : 0

    AbstractButton {
        id: button
        objectName: root.objectName + "Button"
        width: parent.width
        leftPadding: 4
        rightPadding: 4
        topPadding: 9
        bottomPadding: 9
        text: root.choice.title
        enabled: !root.choice.isBlocked
        focusPolicy: Qt.TabFocus
        opacity: root.choice.isDisabled ? 0.45 : 1
        Accessible.role: Accessible.Button
        Accessible.name: text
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
            spacing: 8

            Item {
                width: 18
                height: title.implicitHeight

                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.choice.symbol
                    side: 14
                    tint: root.theme.primary
                }
            }

            Text {
                id: title
                width: button.availableWidth - 18 - 8 - 8 - trailing.width
                text: root.choice.title
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.theme.primary
                elide: Text.ElideRight
            }

            Item {
                id: trailing
                width: 16
                height: title.implicitHeight

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: root.choice.isLoading
                    running: visible
                }
                SymbolImage {
                    anchors.centerIn: parent
                    visible: !root.choice.isLoading
                    symbol: "chevron.right"
                    side: 11
                    tint: root.look.tertiary
                }
            }
        }

        AccountLastUsedBadge {
            visible: root.choice.showsLastUsedBadge
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: -8
            anchors.topMargin: -7
            theme: root.theme
            isPrimary: false
        }
    }

    SettingsDivider {
        visible: root.choice.showsDivider
        inset: 4
        color: root.look.providerDivider
    }
}
