import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Social

// Qt 6.4's linter does not see that the components of this file share its ids.
// qmllint disable unqualified

// The offer of a challenge opened from a link, which answers its own close: made afresh whenever the popup is given
// another invitation model, and gone while it has none.
Loader {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    // The invitation the layer was made with: it changes only once that layer is gone.
    property MenuBarControlChallengeInvitationTrayModel shownInvitation

    Connections {
        target: root.viewModel
        function onInvitationTrayChanged() { root.show() }
    }

    Component {
        id: invitationTray
        MenuBarControlChallengeInvitationTray { theme: root.theme; viewModel: root.shownInvitation }
    }

    function show() {
        root.sourceComponent = undefined
        root.shownInvitation = root.viewModel.invitationTray
        if (root.shownInvitation)
            root.sourceComponent = invitationTray
    }

    Component.onCompleted: show()
}
