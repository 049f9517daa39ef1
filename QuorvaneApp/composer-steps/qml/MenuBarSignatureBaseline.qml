import QtQuick
import QtQuick.Shapes

// The dashed line a signature is written on.
Shape {
    id: root

    property color color: "gray"

    implicitHeight: 1
    Accessible.ignored: true

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1
        capStyle: ShapePath.RoundCap
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        dashPattern: [4, 5]
        startX: 0
        startY: 0.5
        PathLine { x: root.width; y: 0.5 }
    }
}
