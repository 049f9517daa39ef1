import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Loads the route's page file with the page's inputs, afresh for every route (and every control), sliding it in
// from the side of the navigation; and hands the page's requests to the popup's navigation.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    // The page's own height, for a page that scrolls inside the popup.
    readonly property real pageHeight: loader.implicitHeight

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

    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onOpenDetails(controlId: string) { root.viewModel.openControlDetails(controlId) }
        function onCreate() { root.viewModel.openNewControl() }
        function onOpenInvite() { root.viewModel.openSocialLink() }
        function onRequestAccountDeletion() { root.viewModel.openAccountDeletion() }
        function onOpenControls() { root.viewModel.openControls() }
        function onDismiss() { root.viewModel.leaveDailyRecap() }
        function onDismissRequested() { root.viewModel.leaveDailyRecap() }
        function onRestart(controlId: string) { root.viewModel.restartControl(controlId) }
        function onChallenge() { root.viewModel.challengeSelectedControl() }
        function onStopSession() { root.viewModel.stopAllowedSession() }
        function onDeleteControl(controlId: string) { root.viewModel.requestControlDeletion(controlId) }
        function onRefresh() { root.viewModel.refreshSocial() }
        function onCancel() { root.viewModel.leaveComposer(false) }
        function onDiscard() { root.viewModel.leaveComposer(true) }
        function onSaved(controlId: string) { root.viewModel.handleComposerSaved(controlId) }
        function onDirtyChange(isDirty: bool) { root.viewModel.reportComposerDirty(isDirty) }
        function onPresentExplainer(topic: int) { root.viewModel.presentExplainerTopic(topic) }
        function onPeriodRequested(period: string) { root.viewModel.selectHomePeriod(period) }
    }

    function load() {
        if (!root.viewModel.hasPage) {
            loader.sourceComponent = undefined
            loader.source = ""
        } else {
            const inputs = { "theme": root.theme, "clock": root.clock, "viewModel": root.viewModel.pageViewModel }
            if (root.viewModel.pageTakesInteraction)
                inputs.interaction = root.interaction
            if (root.viewModel.pageTakesSharePresenter)
                inputs.sharePresenter = root.sharePresenter
            loader.setSource(root.viewModel.pageUrl, inputs)
        }
        loader.x = MenuBarPopupChromeStyles.pageOffset(root.viewModel.routeDirection, true)
        slide.restart()
        fade.restart()
    }

    Component.onCompleted: load()
}
