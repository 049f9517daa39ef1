import QtQuick
import Quorvane.UiKit

// The body of every explainer tray: a header with the symbol, the title and a close button, the paragraphs, and
// the footer that the explainer names ("Got it", the quit buttons, or the invite link).
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarPopupExplainer explainer
    required property menuBarSocialLinkState socialLinkState
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter

    // The close button, "Got it" and "Keep running".
    signal closeRequested
    signal quitConfirmed
    signal socialLinkRetryRequested
    // The invite link's share picker is being presented.
    signal inviteSharePresented

    spacing: MenuBarPopupTrayStyles.contentSpacing

    MenuBarPopupExplainerHeader {
        width: parent.width
        theme: root.theme
        explainer: root.explainer
        onCloseRequested: root.closeRequested()
    }

    Column {
        width: parent.width
        spacing: MenuBarPopupTrayStyles.paragraphSpacing

        Repeater {
            model: MenuBarPopupTrayStyles.paragraphTexts(root.explainer, root.theme.primary, root.theme.secondary)

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: Text {
                required property string modelData

                width: root.width
                text: modelData
                textFormat: Text.StyledText
                wrapMode: Text.WordWrap
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarPopupTrayStyles.paragraphFontSize
                font.weight: Font.Medium
                lineHeightMode: Text.FixedHeight
                lineHeight: MenuBarPopupTrayStyles.paragraphLineHeight(root.theme.fontFamily)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // qmllint enable unqualified
        }
    }

    PopupActionButton {
        objectName: "gotIt"
        visible: root.explainer.showsGotIt
        width: parent.width
        theme: root.theme
        isPrimary: true
        text: MenuBarPopupTrayStyles.gotItTitle
        onClicked: root.closeRequested()
    }

    Row {
        visible: root.explainer.showsQuitButtons
        width: parent.width
        spacing: MenuBarPopupTrayStyles.buttonSpacing

        PopupActionButton {
            objectName: "keepRunning"
            width: (parent.width - parent.spacing) / 2
            theme: root.theme
            text: MenuBarPopupTrayStyles.keepRunningTitle
            onClicked: root.closeRequested()
        }

        PopupActionButton {
            objectName: "quit"
            width: (parent.width - parent.spacing) / 2
            theme: root.theme
            isPrimary: true
            text: MenuBarPopupTrayStyles.quitTitle
            onClicked: root.quitConfirmed()
        }
    }

    MenuBarPopupExplainerInviteFooter {
        visible: root.explainer.showsInviteLink
        width: parent.width
        theme: root.theme
        linkState: root.socialLinkState
        interaction: root.interaction
        sharePresenter: root.sharePresenter
        onRetryRequested: root.socialLinkRetryRequested()
        onSharePresented: root.inviteSharePresented()
    }
}
