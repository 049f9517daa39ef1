import QtQuick
import QtQuick.Shapes
import Quorvane.Recap

// The recap's dark scene: the base colour, the resting tint of a neutral streak day, the breathing top light,
// the radial glow in the step's accent and a shade towards the bottom.
Item {
    id: root

    required property MenuBarDailyRecapFlowModel viewModel
    property bool isBreathing: false
    property color accent: viewModel.accent

    Behavior on accent { ColorAnimation { duration: root.viewModel.glowMotion.duration; easing: root.viewModel.glowMotion.easing } }

    Component.onCompleted: isBreathing = true

    Rectangle {
        anchors.fill: parent
        radius: MenuBarDailyRecapStyles.cornerRadius
        color: root.viewModel.baseColour
    }

    Shape {
        objectName: "restingTint"
        anchors.fill: parent
        visible: root.viewModel.showsRestingStyle

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: root.width; y2: root.height
                GradientStop { position: 0; color: Qt.rgba(23 / 255, 58 / 255, 89 / 255, 0.82) }
                GradientStop { position: 0.5; color: Qt.rgba(10 / 255, 29 / 255, 52 / 255, 0.62) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathSvg { path: MenuBarDailyRecapStyles.roundedRectanglePath(root.width, root.height, MenuBarDailyRecapStyles.cornerRadius) }
        }
    }

    MenuBarDailyRecapTopLight {
        anchors.horizontalCenter: parent.horizontalCenter
        accent: root.accent
        isBreathing: root.isBreathing
        breathingDuration: root.viewModel.topLightBreathingDuration
    }

    Shape {
        objectName: "radialGlow"
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: root.width / 2; centerY: root.height * 0.24; centerRadius: 310
                focalX: root.width / 2; focalY: root.height * 0.24; focalRadius: 8
                GradientStop { position: 0; color: MenuBarDailyRecapStyles.withOpacity(root.accent, 0.25) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathSvg { path: MenuBarDailyRecapStyles.roundedRectanglePath(root.width, root.height, MenuBarDailyRecapStyles.cornerRadius) }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: MenuBarDailyRecapStyles.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.32) }
        }
    }
}
