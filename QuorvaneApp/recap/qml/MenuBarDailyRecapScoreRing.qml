import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Recap

// One ring of the score gauge: a 240° track open at the bottom, filled from the lower left by the bucket's share.
Shape {
    id: root

    required property ViewTheme theme
    required property menuBarDailyRecapScoreArc arc
    required property real progress
    readonly property real radius: (arc.side - 10) / 2

    width: arc.side
    height: arc.side
    Accessible.ignored: true

    ShapePath {
        fillColor: "transparent"
        strokeColor: MenuBarDailyRecapStyles.withOpacity(root.theme.primary, root.arc.trackOpacity)
        strokeWidth: 10
        capStyle: ShapePath.RoundCap

        PathAngleArc {
            centerX: root.width / 2; centerY: root.height / 2
            radiusX: root.radius; radiusY: root.radius
            startAngle: 150; sweepAngle: 240
        }
    }

    ShapePath {
        fillColor: "transparent"
        strokeColor: MenuBarDailyRecapStyles.withOpacity(MenuBarDailyRecapStyles.mistBlue, root.arc.fillOpacity)
        strokeWidth: 10
        capStyle: ShapePath.RoundCap

        PathAngleArc {
            centerX: root.width / 2; centerY: root.height / 2
            radiusX: root.radius; radiusY: root.radius
            startAngle: 150; sweepAngle: root.arc.sweep(root.progress)
        }
    }
}
