import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// Ranks the user among friends or everyone by XP: audience menu and period tabs, the entries of the current page
// with gap buttons for hidden ranks, then the page error and sync lines.
PopupCard {
    id: root

    required property MenuBarSocialLeaderboardCardModel model
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    readonly property menuBarSocialLook look: theme.social

    cornerRadius: MenuBarSocialStyles.cardRadius
    spacing: 12

    // The title and the audience menu share their first text baseline.
    Item {
        width: parent.width
        height: Math.max(title.y + title.height, audience.height)

        Text {
            id: title
            objectName: "leaderboardTitle"
            anchors.baseline: audience.baseline
            text: root.model.title
            font.family: root.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        MenuBarSocialLeaderboardScopeMenu {
            id: audience
            objectName: "leaderboardAudienceMenu"
            anchors.right: parent.right
            theme: root.theme
            interaction: root.interaction
            model: root.model
        }
    }

    MenuBarSocialLeaderboardTabs {
        width: parent.width
        theme: root.theme
        model: root.model
    }

    Column {
        id: entries
        objectName: "leaderboardEntries"
        visible: root.model.hasRows
        width: parent.width

        Repeater {
            model: root.model.entries

            // A row or a gap button, as the entry's kind says.
            delegate: Column {
                id: slot
                required property menuBarSocialLeaderboardEntry entry
                // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is
                // created in this file's context; the pragma that settles it arrived only with Qt 6.5.
                // qmllint disable unqualified
                width: entries.width

                MenuBarSocialLeaderboardRow {
                    visible: slot.entry.isRow
                    entry: slot.entry
                    theme: root.theme
                    clock: root.clock
                    card: root.model
                }

                MenuBarSocialLeaderboardGapButton {
                    visible: !slot.entry.isRow
                    entry: slot.entry
                    theme: root.theme
                    card: root.model
                }
                // qmllint enable unqualified
            }
        }
    }

    Text {
        objectName: "leaderboardEmptyText"
        visible: !root.model.hasRows
        width: parent.width
        topPadding: 4
        bottomPadding: 4
        text: root.model.emptyText
        wrapMode: Text.Wrap
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.theme.secondary
    }

    Text {
        visible: text.length > 0
        width: parent.width
        text: root.model.pageErrorText
        wrapMode: Text.Wrap
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.Medium
        color: root.look.pageErrorText
    }

    Text {
        visible: text.length > 0
        width: parent.width
        text: root.model.syncText
        wrapMode: Text.Wrap
        font.family: root.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.Medium
        color: root.theme.secondary
    }
}
