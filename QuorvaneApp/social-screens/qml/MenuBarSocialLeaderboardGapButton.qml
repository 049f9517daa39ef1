import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// Stands for a run of hidden ranks; a click reveals them.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property MenuBarSocialLeaderboardCardModel card
    required property menuBarSocialLeaderboardEntry entry
    readonly property menuBarSocialLook look: theme.social

    width: parent ? parent.width : implicitWidth
    implicitHeight: 36
    enabled: entry.isGapEnabled
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    scale: down ? 0.985 : 1
    opacity: down ? 0.72 : 1
    Accessible.role: Accessible.Button
    Accessible.name: entry.gapAccessibleName
    Accessible.description: entry.gapHint
    Accessible.onPressAction: root.card.revealGap(root.entry.key)
    onClicked: root.card.revealGap(root.entry.key)

    background: Rectangle {
        radius: 9
        color: root.hovered ? root.look.gapHover : "transparent"
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16

                BusyIndicator {
                    palette.dark: root.theme.secondary
                    palette.text: root.theme.secondary
                    anchors.fill: parent
                    padding: 0
                    visible: root.entry.isGapLoading
                    running: visible
                }

                Text {
                    anchors.centerIn: parent
                    visible: !root.entry.isGapLoading
                    text: "\u2022\u2022\u2022"
                    font.family: root.theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: root.theme.secondary
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.entry.gapTitle
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.theme.secondary
            }
        }
    }
}
