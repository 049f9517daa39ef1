import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Popup

// The funnel drawing: a band that narrows from the full height to the completed share at the middle, then carries
// that share, paler, to the right edge.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeFunnel funnel
    required property bool isFriction
    readonly property menuBarDailyHomeLook look: theme.home
    readonly property real endHeight: Math.max(4, height * funnel.completedFraction)
    readonly property real m: height / 2

    radius: 9
    color: look.funnelTrack
    border.width: 1
    border.color: look.funnelEdge
    clip: true

    Rectangle {
        x: parent.width / 2
        width: 1
        height: parent.height
        color: root.look.funnelEdge
    }

    Rectangle {
        visible: root.funnel.isIdle
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: MenuBarDailyHomeLooks.funnelColor(root.isFriction, 0.38)
    }

    Shape {
        anchors.fill: parent
        visible: !root.funnel.isIdle

        ShapePath {
            strokeWidth: -1
            fillColor: MenuBarDailyHomeLooks.funnelColor(root.isFriction, 0.88)
            startX: 0
            startY: root.m - root.height / 2
            PathCubic {
                x: root.width / 2; y: root.m - root.endHeight / 2
                control1X: root.width * 0.29; control1Y: root.m - root.height / 2
                control2X: root.width * 0.21; control2Y: root.m - root.endHeight / 2
            }
            PathLine { x: root.width / 2; y: root.m + root.endHeight / 2 }
            PathCubic {
                x: 0; y: root.m + root.height / 2
                control1X: root.width * 0.21; control1Y: root.m + root.endHeight / 2
                control2X: root.width * 0.29; control2Y: root.m + root.height / 2
            }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: MenuBarDailyHomeLooks.funnelColor(root.isFriction, 0.38)
            startX: root.width / 2
            startY: root.m - root.endHeight / 2
            PathLine { x: root.width; y: root.m - root.endHeight / 2 }
            PathLine { x: root.width; y: root.m + root.endHeight / 2 }
            PathLine { x: root.width / 2; y: root.m + root.endHeight / 2 }
        }
    }

    Row {
        anchors.fill: parent
        Repeater {
            model: [root.funnel.startedCount, root.funnel.completedCount]
            delegate: Item {
                // qmllint disable unqualified
                id: half
                required property int modelData
                width: root.width / 2
                height: root.height
                Rectangle {
                    anchors.centerIn: parent
                    width: count.implicitWidth + 16
                    height: count.implicitHeight + 6
                    radius: height / 2
                    color: root.look.countPill
                    Text {
                        id: count
                        anchors.centerIn: parent
                        text: half.modelData
                        font.family: root.theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: root.look.countText
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
