import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// Shown while the stored sign-in is checked: the splash in the popup, a plain spinner in a wide container. Either
// reports once that its animation is over.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    signal animationComplete

    MenuBarLaunchReveal {
        id: probe
    }

    Loader {
        anchors.fill: parent
        sourceComponent: probe.usesSplash(root.width) ? splash : spinner
    }

    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the loader creates the
    // component in this file's context; the pragma that settles it arrived only with Qt 6.5.
    // qmllint disable unqualified
    Component {
        id: splash
        MenuBarAuthenticationSplashView {
            theme: root.theme
            clock: root.clock
            onAnimationComplete: root.animationComplete()
        }
    }

    Component {
        id: spinner
        Item {
            MenuBarLaunchReveal {
                id: wait
                clock: root.clock
                showsSpinner: true
                onAnimationComplete: root.animationComplete()
            }
            Component.onCompleted: wait.start()
            Component.onDestruction: wait.stop()

            BusyIndicator {
                anchors.centerIn: parent
                width: 32
                height: 32
                running: visible
            }
        }
    }
    // qmllint enable unqualified
}
