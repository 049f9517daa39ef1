import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The streak page's flame: a soft glow, three layered, blurred copies of the outcome's symbol that sway while the
// flame breathes, and the streak number across the base. Blurs and shadows are pictures made once in C++, so the
// software renderer shows them too.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapFlameModel flame
    // From 0 at rest to 1 risen, back and forth while the flame breathes.
    property real rise

    implicitWidth: 300
    implicitHeight: 250
    Accessible.role: Accessible.StaticText
    Accessible.name: flame.numberText

    SequentialAnimation on rise {
        running: root.flame.isBreathing && !root.theme.reducesMotion && root.visible && root.Window.visibility !== Window.Hidden
        loops: Animation.Infinite
        NumberAnimation { to: 1; duration: root.flame.breathingDuration; easing: root.flame.breathingEasing }
        NumberAnimation { to: 0; duration: root.flame.breathingDuration; easing: root.flame.breathingEasing }
    }

    Item {
        objectName: "flameGlow"
        width: 180
        height: 280
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: root.flame.glowOpacity
        transform: [
            Scale {
                origin.x: 90
                xScale: root.flame.glowScaleX
                yScale: root.flame.glowScaleY

                Behavior on xScale { NumberAnimation { duration: root.flame.phaseMotion.duration; easing: root.flame.phaseMotion.easing } }
                Behavior on yScale { NumberAnimation { duration: root.flame.phaseMotion.duration; easing: root.flame.phaseMotion.easing } }
            },
            Translate { x: -2 + 5 * root.rise }
        ]

        Behavior on opacity { NumberAnimation { duration: root.flame.phaseMotion.duration; easing: root.flame.phaseMotion.easing } }

        MenuBarDailyRecapSoftShape {
            x: -reach
            y: -reach
            width: implicitWidth
            height: implicitHeight
            outline: MenuBarDailyRecapSoftOutline.RoundedRectangle
            boxWidth: 180
            boxHeight: 280
            cornerRadius: root.flame.glowCornerRadius
            fill: root.flame.glowFill
            blurRadius: root.flame.glowBlurRadius
        }
    }

    Item {
        objectName: "flameLayers"
        width: 250
        height: 224
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height - 36 - 25

        Repeater {
            model: root.flame.layers

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: MenuBarDailyRecapFlameCopy {
                required property menuBarDailyRecapFlameLayer modelData

                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                flameLayer: modelData
                glyph: root.flame.glyph
                tint: root.flame.accent
                glow: root.flame.layerShadow
                glowRadius: root.flame.layerShadowRadius
                motion: root.flame.phaseMotion
                rise: root.rise
            }
            // qmllint enable unqualified
        }
    }

    MenuBarDailyRecapSoftShape {
        objectName: "streakNumber"
        x: (parent.width - drawnBoxWidth) / 2 - reach
        y: parent.height / 2 - drawnBoxHeight / 2 + 58 - reach
        width: implicitWidth
        height: implicitHeight
        outline: MenuBarDailyRecapSoftOutline.Text
        text: root.flame.numberText
        fontFamily: root.theme.fontFamily
        fontSize: 72
        fontWeight: Font.Black
        letterSpacing: -4
        fill: root.flame.numberFill
        shadowColor: root.flame.numberShadow
        shadowRadius: root.flame.numberShadowRadius
        shadowOffsetY: root.flame.numberShadowOffset
        opacity: root.flame.number.level
        scale: root.flame.numberScale
        transform: Translate {
            y: root.flame.number.isVisible ? 0 : 8

            Behavior on y { NumberAnimation { duration: root.flame.number.duration; easing: root.flame.number.easing } }
        }

        Behavior on opacity { NumberAnimation { duration: root.flame.number.duration; easing: root.flame.number.easing } }
        Behavior on scale { NumberAnimation { duration: root.flame.phaseMotion.duration; easing: root.flame.phaseMotion.easing } }
    }
}
