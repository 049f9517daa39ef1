import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Social

// Qt 6.4's linter does not see that the components of this file share its ids.
// qmllint disable unqualified

// The challenge offer or the import failure the popup presents: made afresh whenever the tray changes, and gone
// while neither is presented.
Loader {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    // The view models the tray was made with: they change only once that tray is gone.
    property MenuBarControlChallengeTrayModel shownChallenge
    property MenuBarControlChallengeImportErrorTrayModel shownImportError

    Connections {
        target: root.viewModel
        function onChallengeTrayChanged() { root.show() }
    }

    Component {
        id: challengeTray
        MenuBarControlChallengeTray {
            theme: root.theme
            viewModel: root.shownChallenge
            interaction: root.interaction
            sharePresenter: root.sharePresenter
            onCloseRequested: root.viewModel.dismissTray()
        }
    }
    Component {
        id: importErrorTray
        MenuBarControlChallengeImportErrorTray {
            theme: root.theme
            viewModel: root.shownImportError
            onCloseRequested: root.viewModel.dismissTray()
        }
    }

    function show() {
        root.sourceComponent = undefined
        root.shownChallenge = root.viewModel.challengeTray
        root.shownImportError = root.viewModel.challengeImportErrorTray
        if (root.shownChallenge)
            root.sourceComponent = challengeTray
        else if (root.shownImportError)
            root.sourceComponent = importErrorTray
    }

    Component.onCompleted: show()
}
