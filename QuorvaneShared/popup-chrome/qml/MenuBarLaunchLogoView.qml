import QtQuick
import Quorvane.UiKit

// The brand mark assembling itself: the sun rises into place, then the reflections appear one by one.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    signal animationComplete

    implicitWidth: reveal.splashSide
    implicitHeight: reveal.splashSide

    MenuBarLaunchReveal {
        id: reveal
        clock: root.clock
        reducesMotion: root.theme.reducesMotion
        onAnimationComplete: root.animationComplete()
    }

    Component.onCompleted: reveal.start()
    Component.onDestruction: reveal.stop()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !root.theme.isDark
        color: "black"
        opacity: reveal.lightBackdropOpacity
    }

    Item {
        id: marks
        anchors.fill: parent
        anchors.margins: root.theme.isDark ? 0 : reveal.lightBackdropInset

        MenuBarLogoLaunchRevealModifier {
            theme: root.theme
            piece: MenuBarLogoItem.PrimaryMark
            isRevealed: reveal.revealsPrimaryMark
            hiddenOffset: 24
            hiddenScale: 0.92
            revealedOpacity: 1.0
            duration: root.theme.motion.reveal
        }
        MenuBarLogoLaunchRevealModifier {
            theme: root.theme
            piece: MenuBarLogoItem.Reflection0
            isRevealed: reveal.revealedReflectionCount > 0
            revealedOpacity: 0.78
            duration: root.theme.motion.reflection
        }
        MenuBarLogoLaunchRevealModifier {
            theme: root.theme
            piece: MenuBarLogoItem.Reflection1
            isRevealed: reveal.revealedReflectionCount > 1
            revealedOpacity: 0.56
            duration: root.theme.motion.reflection
        }
        MenuBarLogoLaunchRevealModifier {
            theme: root.theme
            piece: MenuBarLogoItem.Reflection2
            isRevealed: reveal.revealedReflectionCount > 2
            revealedOpacity: 0.38
            duration: root.theme.motion.reflection
        }
    }
}
