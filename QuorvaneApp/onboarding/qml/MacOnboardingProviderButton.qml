import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Onboarding

// A full-width sign-in capsule: filled for the primary provider, outlined for the other; the ring replaces the
// provider's mark while its sign-in runs, and a blocked button keeps its colours but takes no clicks.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property macOnboardingProviderButtonState button
    readonly property color labelColor: button.isPrimary ? look.primaryButtonText : look.primaryText

    height: 38
    padding: 0
    text: button.title
    enabled: !button.isBlocked
    focusPolicy: Qt.StrongFocus
    z: button.showsLastUsedBadge ? 1 : 0
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.button.isPrimary ? root.look.primaryButtonFill : "transparent"
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.look.primaryText
            : root.button.isPrimary ? root.look.primaryButtonOutline : root.look.providerOtherOutline
        scale: root.down ? MacOnboardingLook.providerPressedScale : 1

        Behavior on scale {
            NumberAnimation { duration: root.motion.press; easing.type: Easing.OutCubic }
        }
    }

    contentItem: Item {
        scale: root.down ? MacOnboardingLook.providerPressedScale : 1

        Row {
            anchors.centerIn: parent
            spacing: 8

            Item {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter

                MacOnboardingLoadingIndicator {
                    objectName: "loadingRing"
                    visible: root.button.isLoading
                    color: root.labelColor
                    motion: root.motion
                }
                SymbolImage {
                    visible: !root.button.isLoading
                    symbol: root.button.symbol
                    side: 14
                    tint: root.labelColor
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.button.title
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: root.labelColor
            }
        }
    }

    AccountLastUsedBadge {
        objectName: "lastUsedBadge"
        visible: root.button.showsLastUsedBadge
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -8
        anchors.topMargin: -8
        theme: root.theme
        primaryInk: root.look.primaryText
        isPrimary: root.button.isPrimary
    }
}
