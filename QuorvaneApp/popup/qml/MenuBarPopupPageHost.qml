import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The page of the current route: home, the list of controls, settings and quick add scroll here under the header
// (home with the browser-access and live-state cards above its page); the other pages take the whole area and scroll themselves. A
// route without a page shows an empty page of the page size. Each page comes in sliding from the side of the
// navigation. Under the header the pages are masked: what scrolls up there fades out and is gone under the header.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property real pageWidth: width - 2 * MenuBarPopupChromeStyles.pageSidePadding

    MenuBarPopupTopScrollMask {
        objectName: "topScrollMask"
        anchors.fill: parent
        theme: root.theme
        bandHeight: root.viewModel.scrollMaskHeight

        Flickable {
            id: scroller
            objectName: "Menu bar popup content"
            anchors.fill: parent
            visible: root.viewModel.usesScrollingContainer
            contentWidth: width
            contentHeight: column.height + MenuBarPopupChromeStyles.pageTopInset
                + MenuBarPopupChromeStyles.pageBottomPadding
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: root.viewModel.pageAccessibleName

            ScrollFocusFollower { flickable: scroller; topInset: MenuBarPopupChromeStyles.pageTopInset }

            Column {
                id: column
                x: MenuBarPopupChromeStyles.pageSidePadding
                y: MenuBarPopupChromeStyles.pageTopInset
                width: root.pageWidth
                spacing: MenuBarPopupChromeStyles.pageSpacing

                // Most openings show neither card: each is made when it first shows, whole in that frame, and
                // let go when it hides.
                Loader {
                    width: parent.width
                    active: root.viewModel.showsLiveState && root.viewModel.browserAccessCard.isShown
                    visible: active
                    sourceComponent: MenuBarBrowserAccessCard {
                        objectName: "browserAccessCard"
                        width: parent.width
                        // Qt 6.4's linter does not see that a component shares its file's ids.
                        // qmllint disable unqualified
                        model: root.viewModel.browserAccessCard
                        theme: root.theme
                        // qmllint enable unqualified
                    }
                }

                Loader {
                    objectName: "liveStateView"
                    width: parent.width
                    active: root.viewModel.showsLiveState && root.viewModel.liveState.isShown
                    visible: active
                    sourceComponent: MenuBarLiveStateView {
                        width: parent.width
                        // qmllint disable unqualified
                        model: root.viewModel.liveState
                        theme: root.theme
                        // qmllint enable unqualified
                    }
                }

                Item {
                    id: scrollingSlot
                    width: parent.width
                    height: Math.max(MenuBarPopupChromeStyles.pageMinimumHeight, scrollingPage.pageHeight)
                }
            }
        }

        Item {
            id: plainSlot
            x: root.viewModel.plainPagePadding
            width: parent.width - 2 * root.viewModel.plainPagePadding
            height: parent.height - root.viewModel.plainPagePadding
            visible: !root.viewModel.usesScrollingContainer
        }
    }

    MenuBarPopupPageLoader {
        id: scrollingPage
        parent: root.viewModel.usesScrollingContainer ? scrollingSlot : plainSlot
        anchors.fill: parent
        viewModel: root.viewModel
        theme: root.theme
        clock: root.clock
        interaction: root.interaction
        sharePresenter: root.sharePresenter
    }
}
