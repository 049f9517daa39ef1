import QtQuick
import Quorvane.Recap

// One firework: the trail that rises and shrinks, the round core and eight sparks around it, in one burst's
// colour, size and brightness.
Item {
    id: root

    required property MenuBarDailyRecapFirework firework

    width: 152
    height: 164
    opacity: firework.effectOpacity
    scale: firework.burstScale

    Behavior on opacity { NumberAnimation { duration: root.firework.fadeMotion.duration; easing: root.firework.fadeMotion.easing } }

    Rectangle {
        objectName: "fireworkTrail"
        x: 74
        width: 4
        height: root.firework.launchHeight
        radius: 2
        y: root.firework.launchIsRaised ? 32 : 156 - height
        gradient: Gradient {
            GradientStop { position: 0; color: root.firework.secondColour }
            GradientStop { position: 1; color: root.firework.firstColour }
        }

        Behavior on height { NumberAnimation { duration: root.firework.launchMotion.duration; easing: root.firework.launchMotion.easing } }
        Behavior on y { NumberAnimation { duration: root.firework.launchMotion.duration; easing: root.firework.launchMotion.easing } }
    }

    Rectangle {
        objectName: "fireworkCore"
        x: 62
        y: 17
        width: 28
        height: 28
        radius: 14
        opacity: root.firework.coreIsVisible ? 1 : 0
        scale: root.firework.coreIsVisible ? 1 : 0
        gradient: Gradient {
            GradientStop { position: 0; color: root.firework.secondColour }
            GradientStop { position: 1; color: root.firework.firstColour }
        }

        Behavior on opacity { NumberAnimation { duration: root.firework.coreMotion.duration; easing: root.firework.coreMotion.easing } }
        Behavior on scale { NumberAnimation { duration: root.firework.coreMotion.duration; easing: root.firework.coreMotion.easing } }
    }

    Repeater {
        model: 8

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that a delegate shares this file's ids.
        delegate: Item {
            id: ray

            required property int index

            x: 76 - 71
            y: 31 - 71
            width: 142
            height: 142
            rotation: index * 45

            Rectangle {
                readonly property real sparkWidth: root.firework.sparkWidth

                x: 71 + (root.firework.sparksAreExtended ? 64 - sparkWidth : 0)
                y: 69
                width: sparkWidth
                height: 4
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.firework.firstColour }
                    GradientStop { position: 1; color: root.firework.secondColour }
                }

                Behavior on x { NumberAnimation { duration: root.firework.sparkMotion.duration; easing: root.firework.sparkMotion.easing } }
                Behavior on width { NumberAnimation { duration: root.firework.sparkMotion.duration; easing: root.firework.sparkMotion.easing } }
            }
        }
        // qmllint enable unqualified
    }
}
