import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// One ring of the score gauge: a 240° track open at the bottom, and the part of it the bucket kept. Each stroke is
// a picture painted once per value, so the page's clip holds under every renderer while home scrolls.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeScoreRing ring
    readonly property menuBarDailyHomeSpring spring: MenuBarDailyHomeLooks.selectionSpring(theme.reducesMotion)

    width: 186
    height: 186
    Accessible.role: Accessible.ProgressBar
    Accessible.name: ring.accessibleName

    MenuBarDailyHomeArcStroke {
        anchors.fill: parent
        diameter: root.ring.diameter
        sweep: 240
        lineWidth: 8
        color: root.theme.home.ringTrack
    }

    MenuBarDailyHomeArcStroke {
        objectName: "dailyHomeRingProgress-" + root.ring.id
        anchors.fill: parent
        diameter: root.ring.diameter
        sweep: root.ring.progressSweep
        lineWidth: 8
        color: root.theme.home.bucketColor(root.ring.id)
        opacity: root.ring.progressOpacity

        Behavior on opacity {
            enabled: root.spring.isAnimated
            SpringAnimation {
                spring: root.spring.spring
                damping: root.spring.damping
                epsilon: root.spring.epsilon
            }
        }
    }
}
