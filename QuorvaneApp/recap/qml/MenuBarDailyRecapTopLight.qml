import QtQuick
import QtQuick.Shapes
import Quorvane.Recap

// Two soft beams of the accent that hang from the top edge and slowly breathe wider and brighter.
Item {
    id: root

    required property color accent
    required property bool isBreathing
    // Half a breath; 0 shows the breathing look at once.
    required property int breathingDuration
    // From 0 at rest to 1 at the height of a breath; at once when the breathing does not animate.
    readonly property real breath: breathingDuration > 0 ? animatedBreath : isBreathing ? 1 : 0
    property real animatedBreath

    width: 300
    height: 570
    y: -170
    opacity: 0.72 + 0.2 * breath
    Accessible.ignored: true

    SequentialAnimation on animatedBreath {
        running: root.isBreathing && root.breathingDuration > 0 && root.visible && root.Window.visibility !== Window.Hidden
        loops: Animation.Infinite
        NumberAnimation { to: 1; duration: root.breathingDuration; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 0; duration: root.breathingDuration; easing.type: Easing.InOutQuad }
    }

    Repeater {
        model: MenuBarDailyRecapStyles.topLightBeams

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that a delegate shares this file's ids.
        delegate: Shape {
            id: beam

            required property menuBarDailyRecapBeam modelData
            readonly property real beamWidth: modelData.restWidth + (modelData.breathWidth - modelData.restWidth) * root.breath
            readonly property real radius: beamWidth / 2

            x: (root.width - beamWidth) / 2 + modelData.restShift + (modelData.breathShift - modelData.restShift) * root.breath
            width: beamWidth
            height: beamWidth
            // A circle of the beam's width stretched to its height: the gradient stays soft on every side.
            transform: Scale { yScale: beam.modelData.height / beam.beamWidth }

            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: beam.radius; centerY: beam.radius; centerRadius: beam.radius
                    focalX: beam.radius; focalY: beam.radius
                    GradientStop { position: 0; color: MenuBarDailyRecapStyles.withOpacity(root.accent, beam.modelData.coreOpacity) }
                    GradientStop { position: 0.55; color: MenuBarDailyRecapStyles.withOpacity(root.accent, beam.modelData.edgeOpacity) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathAngleArc {
                    centerX: beam.radius; centerY: beam.radius
                    radiusX: beam.radius; radiusY: beam.radius
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
        // qmllint enable unqualified
    }
}
