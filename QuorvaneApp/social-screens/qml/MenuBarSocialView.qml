import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// The popup's Social tab: a loading or failure card, or the scrolling column of the dashboard's cards with the
// invite bar floating over its bottom. The column fades out at both ends of the page.
Item {
    id: root

    required property MenuBarSocialViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property menuBarSocialLook look: theme.social
    readonly property bool isLoaded: viewModel.phase === MenuBarSocialViewModel.Loaded

    // The failure card's "Try again": the popup runs its social refresh.
    signal refresh
    // The invite bar: the popup opens its invite tray.
    signal openInvite

    implicitWidth: 446
    // A loaded page is as tall as its column; the popup gives it its own height, and the column scrolls.
    implicitHeight: isLoaded ? Math.max(MenuBarSocialStyles.minimumPageHeight, scroller.contentHeight)
        : MenuBarSocialStyles.minimumPageHeight

    MenuBarSocialStatusCard {
        objectName: "socialStatusCard"
        visible: !root.isLoaded
        x: MenuBarSocialStyles.sidePadding
        y: MenuBarSocialStyles.topContentInset
        width: root.width - 2 * MenuBarSocialStyles.sidePadding
        theme: root.theme
        viewModel: root.viewModel
        onRetry: root.refresh()
    }

    MenuBarPopupVerticalScrollMask {
        anchors.fill: parent
        theme: root.theme
        visible: root.isLoaded

        Flickable {
            id: scroller
            objectName: "socialScroller"
            visible: root.isLoaded
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height + MenuBarSocialStyles.topContentInset + MenuBarSocialStyles.bottomContentPadding
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }

            ScrollFocusFollower { flickable: scroller; topInset: MenuBarSocialStyles.topContentInset }

            Column {
                id: column
                x: MenuBarSocialStyles.sidePadding
                y: MenuBarSocialStyles.topContentInset
                width: scroller.width - 2 * MenuBarSocialStyles.sidePadding
                spacing: MenuBarSocialStyles.columnSpacing

                MenuBarSocialCouldUseAHandCard {
                    objectName: "socialCouldUseAHandCard"
                    visible: root.viewModel.couldUseAHand.isShown
                    width: parent.width
                    theme: root.theme
                    model: root.viewModel.couldUseAHand
                    interaction: root.interaction
                    sharePresenter: root.sharePresenter
                }

                MenuBarSocialCodeCard {
                    objectName: "socialCodeCard"
                    width: parent.width
                    theme: root.theme
                    clock: root.clock
                    model: root.viewModel.codeCard
                }

                MenuBarSocialLeaderboardCard {
                    objectName: "socialLeaderboardCard"
                    width: parent.width
                    theme: root.theme
                    clock: root.clock
                    interaction: root.interaction
                    model: root.viewModel.leaderboard
                }

                Text {
                    objectName: "socialActionError"
                    visible: text.length > 0
                    width: parent.width
                    text: root.viewModel.actionErrorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: root.theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: root.look.errorText
                }
            }
        }
    }

    MenuBarSocialInviteActionBar {
        visible: root.isLoaded
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        theme: root.theme
        title: root.viewModel.inviteTitle
        accessibleName: root.viewModel.inviteAccessibleName
        onOpenInvite: root.openInvite()
    }
}
