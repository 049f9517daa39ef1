import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// One ranked entry: medal or rank, name and relation, the period's XP and an actions button that opens the
// partner and removal actions under the entry.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarSocialLeaderboardCardModel card
    required property menuBarSocialLeaderboardEntry entry
    readonly property menuBarSocialLook look: theme.social

    width: parent ? parent.width : implicitWidth
    spacing: 8

    Item {
        width: parent.width
        height: 60

        MenuBarSocialLeaderboardRank {
            height: parent.height
            theme: root.theme
            showsMedal: root.entry.showsMedal
            medalColor: root.entry.medalColor
            rankText: root.entry.rankText
            accessibleName: root.entry.rankAccessibleName
        }

        Column {
            x: 42
            width: xp.x - x - 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: root.entry.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: root.theme.primary
            }

            Row {
                spacing: 4

                BusyIndicator {
                    palette.dark: root.theme.secondary
                    palette.text: root.theme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11
                    height: 11
                    padding: 0
                    visible: root.entry.isPartnerPending
                    running: visible
                }

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.entry.showsPartnerCheck
                    symbol: "checkmark.circle.fill"
                    side: 10
                    tint: root.theme.secondary
                }

                Text {
                    text: root.entry.relationText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.theme.secondary
                }
            }
        }

        Text {
            id: xp
            anchors.right: actions.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(56, implicitWidth)
            horizontalAlignment: Text.AlignRight
            text: root.entry.xpText
            font.family: "monospace"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        PopupChromeButton {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            clock: root.clock
            symbol: "ellipsis"
            symbolSize: 16
            enabled: root.entry.offersActions
            opacity: root.entry.offersActions ? 1 : 0.25
            Accessible.name: root.entry.actionsAccessibleName
            onClicked: root.card.toggleActions(root.entry.profileID)
        }
    }

    MenuBarSocialLeaderboardRowActions {
        visible: root.entry.isExpanded
        width: parent.width
        theme: root.theme
        card: root.card
        profileId: root.entry.profileID
        partnerButtonTitle: root.entry.partnerButtonTitle
        partnerButtonSymbol: root.entry.partnerButtonSymbol
        isPartnerButtonEnabled: root.entry.isPartnerButtonEnabled
    }

    MenuBarHoldProgressAction {
        visible: root.entry.showsRemoveHold
        width: parent.width
        theme: root.theme
        clock: root.clock
        title: root.card.removeHoldTitle
        holdTitle: root.card.removeHoldTitleArmed
        holdDuration: root.card.removeHoldDuration
        buttonHeight: 40
        onActivated: root.card.confirmRemoval(root.entry.profileID)
    }

    Rectangle {
        visible: root.entry.showsDivider
        x: 72
        width: parent.width - 72 - 50
        height: 1
        color: root.look.divider
    }
}
