import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// The page dots above the page on show; a page that comes in slides from the side the user moved toward.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingWindowModel view
    readonly property int page: view.flow.page

    MacOnboardingProgressIndicator {
        id: dots
        objectName: "progressIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        look: root.look
        motion: root.motion
        page: root.page
    }

    Loader {
        id: pageLoader
        property real shift: 0

        anchors.top: dots.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        transform: Translate { x: pageLoader.shift }
        sourceComponent: root.page === MacOnboardingSetupPage.Welcome ? welcomePage
            : root.page === MacOnboardingSetupPage.BrowserAccess ? browserAccessPage : finishPage
        onLoaded: entrance.restart()

        ParallelAnimation {
            id: entrance
            NumberAnimation {
                target: pageLoader
                property: "shift"
                from: root.view.flow.pageEntryOffset
                to: 0
                duration: root.motion.page
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: pageLoader
                property: "opacity"
                from: root.motion.page > 0 ? 0 : 1
                to: 1
                duration: root.motion.page
                easing.type: Easing.OutCubic
            }
        }
    }

    // The pages' Components: see the file's note on the linter.
    // qmllint disable unqualified
    Component {
        id: welcomePage
        MacOnboardingWelcomePage {
            theme: root.theme
            look: root.look
            motion: root.motion
            model: root.view.welcome
        }
    }

    Component {
        id: browserAccessPage
        MacOnboardingBrowserAccessPage {
            theme: root.theme
            look: root.look
            motion: root.motion
            model: root.view.browserAccess
            highlight: root.view.privacyHighlight
        }
    }

    Component {
        id: finishPage
        MacOnboardingFinishPage {
            theme: root.theme
            look: root.look
            motion: root.motion
            model: root.view.finish
            arrow: root.view.menuBarArrow
            isTrayAtBottom: root.view.isTrayAtBottom
            isTrayAtLeft: root.view.isTrayAtLeft
            trayCaption: root.view.trayCaption
            trayPlaceLine: root.view.trayPlaceLine
            trayHint: root.view.trayHint
            wallpaper: root.view.wallpaper
        }
    }
    // qmllint enable unqualified
}
