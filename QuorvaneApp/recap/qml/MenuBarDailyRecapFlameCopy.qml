import QtQuick
import Quorvane.Recap

// One copy of the flame's symbol: its size, opacity and base scale follow the flame's stage, and it stretches,
// tilts and drifts about its bottom centre as the flame breathes.
MenuBarDailyRecapGlyphShape {
    id: root

    required property menuBarDailyRecapFlameLayer flameLayer
    required property menuBarDailyRecapReveal motion
    property real rise: 0
    property real baseScale: flameLayer.baseScale

    side: flameLayer.fontSize
    opacity: flameLayer.opacity
    transform: [
        Scale {
            origin.x: root.side / 2
            origin.y: root.side
            xScale: root.baseScale * (root.flameLayer.restScaleX + (root.flameLayer.risenScaleX - root.flameLayer.restScaleX) * root.rise)
            yScale: root.baseScale * (root.flameLayer.restScaleY + (root.flameLayer.risenScaleY - root.flameLayer.restScaleY) * root.rise)
        },
        Rotation {
            origin.x: root.side / 2
            origin.y: root.side
            angle: root.flameLayer.restAngle + (root.flameLayer.risenAngle - root.flameLayer.restAngle) * root.rise
        },
        Translate { x: root.flameLayer.restShift + (root.flameLayer.risenShift - root.flameLayer.restShift) * root.rise }
    ]

    Behavior on opacity { NumberAnimation { duration: root.motion.duration; easing: root.motion.easing } }
    Behavior on baseScale { NumberAnimation { duration: root.motion.duration; easing: root.motion.easing } }
}
