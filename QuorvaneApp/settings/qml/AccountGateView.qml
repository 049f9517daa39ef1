import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The linter of Qt 6.4 takes ids outside a component for unqualified names, though the loader creates the
// component in this file's context; the pragma that settles it arrived only with Qt 6.5.

// Stands in front of the popup's content: the account check's splash, then the sign-in screen while nobody is
// signed in, and `content` once an account is present. A branch that is not shown is not built.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property AccountGateModel viewModel
    /// The popup's content, built only while an account is present.
    property Component content

    Loader {
        objectName: "accountSplash"
        anchors.fill: parent
        active: root.viewModel.content === AccountGateModel.Splash
        opacity: root.viewModel.isFadingSplash ? 0 : 1
        sourceComponent: splash

        Behavior on opacity {
            NumberAnimation { duration: root.viewModel.fadeMilliseconds; easing.type: Easing.OutQuad }
        }
    }

    Loader {
        objectName: "accountSignIn"
        anchors.fill: parent
        active: root.viewModel.content === AccountGateModel.SignIn
        sourceComponent: signIn
    }

    Loader {
        objectName: "accountContent"
        anchors.fill: parent
        active: root.viewModel.content === AccountGateModel.Gated
        sourceComponent: root.content
    }

    // See the file's note on the linter.
    // qmllint disable unqualified
    Component {
        id: splash
        AccountAuthenticationProgressView {
            theme: root.theme
            clock: root.clock
            onAnimationComplete: root.viewModel.splashAnimationCompleted()
        }
    }

    Component {
        id: signIn
        AccountLoginView {
            theme: root.theme
            viewModel: root.viewModel.login
        }
    }
    // qmllint enable unqualified
}
