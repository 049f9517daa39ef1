import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Popup

// One ring of the score gauge: a 240° track open at the bottom, and the part of it the bucket kept.
Shape {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeScoreRing ring

    width: 186
    height: 186
    Accessible.role: Accessible.ProgressBar
    Accessible.name: ring.accessibleName

    ShapePath {
        strokeWidth: 8
        strokeColor: MenuBarDailyHomeLooks.look(root.theme.isDark).ringTrack
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: 93
            centerY: 93
            radiusX: root.ring.diameter / 2
            radiusY: root.ring.diameter / 2
            startAngle: 150
            sweepAngle: 240
        }
    }

    ShapePath {
        strokeWidth: 8
        strokeColor: MenuBarDailyHomeLooks.bucketColor(root.ring.id, root.theme.isDark, root.ring.progressOpacity)
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: 93
            centerY: 93
            radiusX: root.ring.diameter / 2
            radiusY: root.ring.diameter / 2
            startAngle: 150
            sweepAngle: root.ring.progressSweep
        }
    }
}
