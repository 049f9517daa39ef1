import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Composer
import Quorvane.Recap
import Quorvane.Social

// Qt 6.4's linter does not see that the components of this file share its ids.
// qmllint disable unqualified

// Makes the route's page, afresh for every route (and every control), sliding it in from the side of the
// navigation: each kind of page with its own view model, its requests handed to the popup's navigation.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    // The page's own height, for a page that scrolls inside the popup.
    readonly property real pageHeight: loader.implicitHeight
    // The page made last: it changes only after the page before it is gone, so that no page sees another's view
    // model.
    property menuBarPopupPage shownPage

    clip: true

    Loader {
        id: loader
        objectName: "pageLoader"
        width: parent.width
        height: parent.height

        NumberAnimation on x {
            id: slide
            running: false
            to: 0
            duration: root.theme.reducesMotion ? 0 : MenuBarPopupChromeStyles.pageTransitionDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation on opacity {
            id: fade
            running: false
            from: 0
            to: 1
            duration: root.theme.reducesMotion ? 0 : MenuBarPopupChromeStyles.pageTransitionDuration
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        target: root.viewModel
        function onPageChanged() { root.load() }
    }

    Component {
        id: homePage
        MenuBarDailyHomeView { viewModel: root.shownPage.home; theme: root.theme; clock: root.clock }
    }
    Component {
        id: controlsListPage
        MenuBarControlsListView {
            viewModel: root.shownPage.controlsList
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            onOpenDetails: (controlId) => root.viewModel.openControlDetails(controlId)
            onRestart: (controlId) => root.viewModel.restartControl(controlId)
            onCreate: root.viewModel.openNewControl()
        }
    }
    Component {
        id: controlDetailsPage
        MenuBarControlDetailsView {
            viewModel: root.shownPage.controlDetails
            theme: root.theme
            clock: root.clock
            onChallenge: root.viewModel.challengeSelectedControl()
            onRestart: (controlId) => root.viewModel.restartControl(controlId)
            onStopSession: root.viewModel.stopAllowedSession()
            onDeleteControl: (controlId) => root.viewModel.requestControlDeletion(controlId)
        }
    }
    Component {
        id: socialPage
        MenuBarSocialView {
            viewModel: root.shownPage.social
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            sharePresenter: root.sharePresenter
            onRefresh: root.viewModel.refreshSocial()
            onOpenInvite: root.viewModel.openSocialLink()
        }
    }
    Component {
        id: composerPage
        MenuBarControlComposerView {
            viewModel: root.shownPage.composer
            theme: root.theme
            clock: root.clock
            interaction: root.interaction
            sharePresenter: root.sharePresenter
            onCancel: root.viewModel.leaveComposer(false)
            onDiscard: root.viewModel.leaveComposer(true)
            // Without an identifier the popup deletes the control being edited.
            onDeleteControl: root.viewModel.requestControlDeletion("")
            onSaved: (controlId) => root.viewModel.handleComposerSaved(controlId)
            onDirtyChange: (isDirty) => root.viewModel.reportComposerDirty(isDirty)
            onPresentExplainer: (topic) => root.viewModel.presentExplainerTopic(topic)
        }
    }
    Component {
        id: quickAddPage
        MenuBarControlQuickAddView { viewModel: root.shownPage.quickAdd; theme: root.theme; clock: root.clock }
    }
    Component {
        id: settingsPage
        MenuBarSettingsView {
            viewModel: root.shownPage.settings
            theme: root.theme
            clock: root.clock
        }
    }
    Component {
        id: dailyRecapPage
        MenuBarDailyRecapFlow {
            viewModel: root.shownPage.dailyRecap
            theme: root.theme
            clock: root.clock
            onDismissRequested: root.viewModel.leaveDailyRecap()
        }
    }

    function pageComponent(kind: int): Component {
        switch (kind) {
        case MenuBarPopupRoute.Home: return homePage
        case MenuBarPopupRoute.ControlsList: return controlsListPage
        case MenuBarPopupRoute.ControlDetails: return controlDetailsPage
        case MenuBarPopupRoute.Social: return socialPage
        case MenuBarPopupRoute.CreateControl:
        case MenuBarPopupRoute.EditControl: return composerPage
        case MenuBarPopupRoute.AddControlTargets: return quickAddPage
        case MenuBarPopupRoute.Settings: return settingsPage
        case MenuBarPopupRoute.DailyRecap: return dailyRecapPage
        }
        return null
    }

    function load() {
        // The page shown goes first: a new page of the same kind would otherwise leave the old one in place.
        loader.sourceComponent = undefined
        root.shownPage = root.viewModel.page
        if (root.viewModel.hasPage)
            loader.sourceComponent = root.pageComponent(root.shownPage.kind)
        loader.x = MenuBarPopupChromeStyles.pageOffset(root.viewModel.routeDirection, true)
        slide.restart()
        fade.restart()
    }

    Component.onCompleted: load()
}
