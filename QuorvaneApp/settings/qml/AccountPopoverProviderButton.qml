import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A sign-in capsule of the sign-in screen: filled for the first provider, clear with an outline for the other; a
// spinner stands in for the provider's mark while its sign-in runs.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property accountProviderChoice choice
    readonly property popupActionButtonLook look: theme.actionButton
    readonly property color labelColor: choice.isPrimary ? look.primaryText : look.secondaryText

    implicitHeight: 36
    text: choice.title
    enabled: !choice.isBlocked
    focusPolicy: Qt.NoFocus
    z: choice.showsLastUsedBadge ? 1 : 0
    opacity: choice.isDisabled ? PopupButtonStyles.disabledOpacity : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.choice.isPrimary ? root.look.primaryFill : "transparent"
        border.width: 1
        border.color: root.choice.isPrimary ? root.look.primaryOutline : root.look.secondaryOutline
        scale: root.down ? PopupButtonStyles.pressedScale : 1
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            Item {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter

                BusyIndicator {
                    objectName: "providerSpinner"
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: root.choice.isLoading
                    running: visible
                }
                SymbolImage {
                    visible: !root.choice.isLoading
                    symbol: root.choice.symbol
                    side: 14
                    tint: root.labelColor
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.choice.title
                font.family: root.theme.fontFamily
                font.pixelSize: PopupButtonStyles.actionFontSize
                font.weight: Font.DemiBold
                color: root.labelColor
            }
        }
    }

    AccountLastUsedBadge {
        objectName: "lastUsedBadge"
        visible: root.choice.showsLastUsedBadge
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -8
        anchors.topMargin: -8
        theme: root.theme
        isPrimary: root.choice.isPrimary
    }
}
