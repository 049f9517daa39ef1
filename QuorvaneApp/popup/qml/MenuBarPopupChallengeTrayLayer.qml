import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Social

// The challenge offer or the import failure the popup presents: made afresh whenever the tray changes, and gone
// while neither is presented. The trays' views are named by file and loaded on first use, so that a popup that
// never shows them loads none of them.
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

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onCloseRequested() { root.viewModel.dismissTray() }
    }

    function show() {
        root.source = ""
        root.shownChallenge = root.viewModel.challengeTray
        root.shownImportError = root.viewModel.challengeImportErrorTray
        if (root.shownChallenge) {
            root.setSource("qrc:/Quorvane/Social/qml/MenuBarControlChallengeTray.qml", {
                theme: root.theme,
                viewModel: root.shownChallenge,
                interaction: root.interaction,
                sharePresenter: root.sharePresenter
            })
        } else if (root.shownImportError) {
            root.setSource("qrc:/Quorvane/Social/qml/MenuBarControlChallengeImportErrorTray.qml", {
                theme: root.theme,
                viewModel: root.shownImportError
            })
        }
    }

    Component.onCompleted: show()
}
