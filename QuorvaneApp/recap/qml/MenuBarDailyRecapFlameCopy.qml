import QtQuick
import Quorvane.Recap

// One copy of the flame's symbol, blurred by its stage and glowing in the accent: its size, blur, opacity and base
// scale follow the flame's stage, and it stretches, tilts and drifts about its bottom centre as the flame breathes.
Item {
    id: root

    required property menuBarDailyRecapFlameLayer flameLayer
    required property menuBarDailyRecapReveal motion
    property int glyph: MenuBarDailyRecapGlyphs.Blank
    property color tint: "white"
    property color glow: "transparent"
    property real glowRadius: 0
    property real rise: 0
    property real baseScale: flameLayer.baseScale
    readonly property real side: flameLayer.fontSize

    width: side
    height: side
    opacity: flameLayer.opacity
    Accessible.ignored: true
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

    MenuBarDailyRecapSoftShape {
        objectName: "flameCopyPicture"
        x: -reach
        y: -reach
        width: implicitWidth
        height: implicitHeight
        outline: MenuBarDailyRecapSoftOutline.Glyph
        glyph: root.glyph
        boxWidth: root.side
        boxHeight: root.side
        color: root.tint
        blurRadius: root.flameLayer.blur
        shadowColor: root.glow
        shadowRadius: root.glowRadius
    }

    Behavior on opacity { NumberAnimation { duration: root.motion.duration; easing: root.motion.easing } }
    Behavior on baseScale { NumberAnimation { duration: root.motion.duration; easing: root.motion.easing } }
}
