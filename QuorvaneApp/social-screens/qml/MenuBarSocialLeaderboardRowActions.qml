import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// The actions panel under a friend's leaderboard entry: make or clear the partner, and remove the connection.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarSocialLeaderboardCardModel card
    required property string profileId
    required property string partnerButtonTitle
    required property string partnerButtonSymbol
    required property bool isPartnerButtonEnabled
    readonly property menuBarSocialLook look: theme.social

    implicitHeight: 44
    radius: 18
    color: look.actionsPanelFill

    Row {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 8

        MenuBarSocialInlineActionButton {
            width: (parent.width - 8) / 2
            height: parent.height
            theme: root.theme
            text: root.partnerButtonTitle
            symbol: root.partnerButtonSymbol
            enabled: root.isPartnerButtonEnabled
            onClicked: root.card.changePartner(root.profileId)
        }

        MenuBarSocialInlineActionButton {
            width: (parent.width - 8) / 2
            height: parent.height
            theme: root.theme
            text: root.card.removeTitle
            symbol: "trash"
            isDestructive: true
            onClicked: root.card.requestRemoval(root.profileId)
        }
    }
}
