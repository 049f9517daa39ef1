import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The onboarding window's root: the frosted sheet, the pages revealed a moment after the window appears, and the
// close button, which never waits for the reveal. The window has no title bar, so dragging its background moves it.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MacOnboardingWindowModel view
    readonly property macOnboardingPalette look: MacOnboardingLook.palette(theme.isDark, theme.primary, theme.secondary)
    readonly property macOnboardingMotion motion: MacOnboardingLook.motion(theme.reducesMotion)
    readonly property bool isRevealed: view.intro.isRevealed

    implicitWidth: 672
    implicitHeight: 560

    DragHandler {
        target: null
        onActiveChanged: {
            if (active)
                root.Window.window.startSystemMove()
        }
    }

    MacOnboardingBackground {
        anchors.fill: parent
        theme: root.theme
        look: root.look
        cornerRadius: root.view.cornerRadius
    }

    MacOnboardingSetupFlowView {
        objectName: "setupFlow"
        x: 26
        y: 26 + (root.isRevealed ? 0 : 16)
        width: root.width - 52
        height: root.height - 52
        opacity: root.isRevealed ? 1 : 0
        theme: root.theme
        look: root.look
        motion: root.motion
        view: root.view

        Behavior on opacity {
            NumberAnimation { duration: root.view.intro.animates ? root.motion.intro : 0; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            NumberAnimation { duration: root.view.intro.animates ? root.motion.intro : 0; easing.type: Easing.OutCubic }
        }
    }

    MacOnboardingCloseButton {
        objectName: "closeButton"
        x: 20
        y: 20
        look: root.look
        onClicked: root.view.dismiss()
    }
}
