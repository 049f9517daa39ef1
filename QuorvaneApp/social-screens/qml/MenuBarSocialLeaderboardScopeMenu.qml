import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// The audience button of the leaderboard's head: the current audience, and a menu to choose friends or everyone.
MenuBarNativeMenuButton {
    id: root

    required property MenuBarSocialLeaderboardCardModel model
    readonly property menuBarSocialLook look: theme.social

    items: model.audienceItems
    menuWidth: 176
    leftPadding: 9
    rightPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 30
    // The head aligns the card's title on the audience's text.
    baselineOffset: contentItem.y + audienceTitle.y + audienceTitle.baselineOffset
    Accessible.name: model.audienceAccessibleName
    onItemChosen: id => root.model.chooseAudience(id)

    background: Rectangle {
        radius: height / 2
        color: root.look.audienceFill
    }

    contentItem: Row { // qmllint disable deferred-property-id
        spacing: 5

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.model.audienceSymbol
            side: 13
            tint: root.theme.primary
        }

        Text {
            id: audienceTitle
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.audienceTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.down"
            side: 9
            tint: root.theme.primary
        }
    }
}
