import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Qt 6.4's linter does not see that the components of this file share its ids.
// qmllint disable unqualified

// Makes the route's page, afresh for every route (and every control), sliding it in from the side of the
// navigation: each kind of page with its own view model, its requests handed to the popup's navigation. Home, the
// page every opening starts on, is at hand; every other page is named by its file and loaded on first use, so
// that its views and theirs take no memory and no time before the user goes there.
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
            objectName: "pageSlide"
            running: false
            to: 0
            duration: root.theme.reducesMotion ? 0 : MenuBarPopupChromeStyles.pageTransitionDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation on opacity {
            id: fade
            objectName: "pageFade"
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

    function pageFile(kind: int): string {
        switch (kind) {
        case MenuBarPopupRoute.ControlsList: return "qrc:/Quorvane/Popup/qml/MenuBarPopupControlsListPage.qml"
        case MenuBarPopupRoute.ControlDetails: return "qrc:/Quorvane/Popup/qml/MenuBarPopupControlDetailsPage.qml"
        case MenuBarPopupRoute.Social: return "qrc:/Quorvane/Popup/qml/MenuBarPopupSocialPage.qml"
        case MenuBarPopupRoute.CreateControl:
        case MenuBarPopupRoute.EditControl: return "qrc:/Quorvane/Popup/qml/MenuBarPopupComposerPage.qml"
        case MenuBarPopupRoute.AddControlTargets: return "qrc:/Quorvane/Composer/qml/MenuBarControlQuickAddView.qml"
        case MenuBarPopupRoute.Settings: return "qrc:/Quorvane/Popup/qml/MenuBarSettingsView.qml"
        case MenuBarPopupRoute.DailyRecap: return "qrc:/Quorvane/Popup/qml/MenuBarPopupDailyRecapPage.qml"
        }
        return ""
    }

    // Each page takes the view model of its own kind; the pages with requests also take the popup.
    function pageProperties(page: menuBarPopupPage): var {
        switch (page.kind) {
        case MenuBarPopupRoute.ControlsList:
            return { popup: root.viewModel, viewModel: page.controlsList, theme: root.theme, clock: root.clock,
                interaction: root.interaction }
        case MenuBarPopupRoute.ControlDetails:
            return { popup: root.viewModel, viewModel: page.controlDetails, theme: root.theme, clock: root.clock }
        case MenuBarPopupRoute.Social:
            return { popup: root.viewModel, viewModel: page.social, theme: root.theme, clock: root.clock,
                interaction: root.interaction, sharePresenter: root.sharePresenter }
        case MenuBarPopupRoute.CreateControl:
        case MenuBarPopupRoute.EditControl:
            return { popup: root.viewModel, viewModel: page.composer, theme: root.theme, clock: root.clock,
                interaction: root.interaction, sharePresenter: root.sharePresenter }
        case MenuBarPopupRoute.AddControlTargets:
            return { viewModel: page.quickAdd, theme: root.theme, clock: root.clock }
        case MenuBarPopupRoute.Settings:
            return { viewModel: page.settings, theme: root.theme, clock: root.clock }
        case MenuBarPopupRoute.DailyRecap:
            return { popup: root.viewModel, viewModel: page.dailyRecap, theme: root.theme, clock: root.clock }
        }
        return {}
    }

    function load() {
        // The page shown goes first: a new page of the same kind would otherwise leave the old one in place.
        loader.sourceComponent = undefined
        loader.source = ""
        root.shownPage = root.viewModel.page
        if (root.viewModel.hasPage) {
            if (root.shownPage.kind === MenuBarPopupRoute.Home)
                loader.sourceComponent = homePage
            else
                loader.setSource(root.pageFile(root.shownPage.kind), root.pageProperties(root.shownPage))
        }
        // Only a page that replaces another on screen slides in; one made before the popup shows is whole in the
        // popup's first frame.
        slide.stop()
        fade.stop()
        if (root.Window.window !== null && root.Window.window.visible) {
            loader.x = MenuBarPopupChromeStyles.pageOffset(root.viewModel.routeDirection, true)
            slide.restart()
            fade.restart()
        } else {
            loader.x = 0
            loader.opacity = 1
        }
    }

    Component.onCompleted: load()
}
