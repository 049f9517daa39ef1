import QtQuick
import QtQuick.Shapes

// The dotted line under a value of the summary sentence that can be tapped: round dots 3.5 points apart, 2 points
// below the text.
Shape {
    id: root

    property color color: "black"

    implicitHeight: 1

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.MiterJoin
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        dashPattern: [0.5, 3]
        startX: 0
        startY: root.height
        PathLine { x: root.width; y: root.height }
    }
}
