import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// Friends whose streak is at risk, each with a button that shares a word of encouragement.
PopupCard {
    id: root

    required property MenuBarSocialCouldUseAHandModel model
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter

    cornerRadius: MenuBarSocialStyles.cardRadius
    spacing: 14

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: root.model.title
            font.family: root.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        Text {
            width: parent.width
            text: root.model.subtitle
            wrapMode: Text.Wrap
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.theme.secondary
        }
    }

    Repeater {
        model: root.model.rows

        // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
        // this file's context; the pragma that settles it arrived only with Qt 6.5.
        // qmllint disable unqualified
        MenuBarSocialCouldUseAHandRow {
            width: root.width - 2 * MenuBarSocialStyles.cardPadding
            theme: root.theme
            card: root.model
            interaction: root.interaction
            sharePresenter: root.sharePresenter
        }
        // qmllint enable unqualified
    }
}
