import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Composer

// Qt 6.4's linter does not see that the components of this file share its ids.
// qmllint disable unqualified

// The composer's own trays (schedule picker, hardcore mode, reminder): made afresh whenever the popup is given
// another tray model, and gone while it has none.
Loader {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    // The tray model the layer was made with: it changes only once that layer is gone.
    property MenuBarControlComposerTrays shownTrays

    Connections {
        target: root.viewModel
        function onComposerTraysChanged() { root.show() }
    }

    Component {
        id: composerTrays
        MenuBarControlComposerTrayContent {
            theme: root.theme
            clock: root.clock
            trays: root.shownTrays
            cornerRadius: MenuBarPopupChromeStyles.popupCornerRadius
        }
    }

    function show() {
        root.sourceComponent = undefined
        root.shownTrays = root.viewModel.composerTrays
        if (root.shownTrays)
            root.sourceComponent = composerTrays
    }

    Component.onCompleted: show()
}
