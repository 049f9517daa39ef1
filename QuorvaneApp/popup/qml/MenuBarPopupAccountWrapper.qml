import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// Puts the popup's content behind the account gate, which shows it only to a signed-in user. Without a gate (the
// signed-in preview launch) the content stands alone.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    /// Null when the launch lifts the gate.
    required property AccountGateModel accountModel
    required property Component content

    Loader {
        anchors.fill: parent
        sourceComponent: root.accountModel !== null ? gatedContent : root.content
    }

    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the loader creates the
    // component in this file's context.
    // qmllint disable unqualified
    Component {
        id: gatedContent
        AccountGateView {
            theme: root.theme
            clock: root.clock
            viewModel: root.accountModel
            content: root.content
        }
    }
    // qmllint enable unqualified
}
