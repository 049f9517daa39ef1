import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The difficulty track: background, tapered fill, ticks, stops and the numbered thumb. A press or drag anywhere
// on it sets the value under the pointer; the arrow keys step it.
Item {
    id: root

    required property ViewTheme theme
    required property ControlFrictionDifficultyControl control
    readonly property controlFrictionDifficultyLook look: theme.composer.difficulty
    property real shownFraction: control.fraction
    property real shownThumbX: control.thumbX
    // What assistive technologies read as the slider's value and bounds.
    readonly property int value: control.count
    readonly property int minimumValue: control.lowest
    readonly property int maximumValue: control.highest
    readonly property int stepSize: 1

    objectName: "difficultyTrack"
    height: control.trackHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: control.accessibleName
    Accessible.description: control.valueText
    Accessible.focusable: true
    Accessible.onIncreaseAction: control.step(1)
    Accessible.onDecreaseAction: control.step(-1)
    Keys.onLeftPressed: control.step(-1)
    Keys.onRightPressed: control.step(1)
    Keys.onDownPressed: control.step(-1)
    Keys.onUpPressed: control.step(1)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
            control.moveToEnd(event.key === Qt.Key_End)
            event.accepted = true
        }
    }

    Behavior on shownFraction {
        NumberAnimation { duration: root.theme.reducesMotion ? 0 : root.control.motionDuration; easing.type: Easing.OutCubic }
    }
    Behavior on shownThumbX {
        NumberAnimation { duration: root.theme.reducesMotion ? 0 : root.control.motionDuration; easing.type: Easing.OutCubic }
    }

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: root.look.trackFill
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? root.theme.primary : root.look.trackBorder
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: root.width; y2: 0
                GradientStop { position: 0; color: root.look.fillStart(root.control.count, root.control.fraction) }
                GradientStop { position: 1; color: root.look.fillEnd(root.control.count, root.control.fraction) }
            }
            PathSvg { path: root.control.fillPath(root.shownFraction) }
        }
    }

    Repeater {
        model: root.control.ticks

        Rectangle {
            required property controlFrictionDifficultyMark modelData
            x: modelData.x - width / 2
            y: (root.height - height) / 2
            width: modelData.width
            height: modelData.height
            radius: width / 2
            color: root.look.mark(modelData.opacity)
        }
    }

    Repeater {
        model: root.control.stops

        Rectangle {
            required property controlFrictionDifficultyMark modelData
            x: modelData.x - width / 2
            y: (root.height - height) / 2
            width: modelData.width
            height: modelData.height
            radius: width / 2
            color: root.look.mark(modelData.opacity)
        }
    }

    Rectangle {
        x: root.shownThumbX - width / 2
        y: (root.height - height) / 2 + 4
        width: 46
        height: 46
        radius: 23
        color: root.look.thumbShadow
        opacity: 0.5
    }

    Rectangle {
        objectName: "difficultyThumb"
        x: root.shownThumbX - width / 2
        y: (root.height - height) / 2
        width: 46
        height: 46
        radius: 23
        color: root.look.thumbFill

        Text {
            anchors.centerIn: parent
            text: root.control.count
            font.family: root.theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Black
            color: root.look.thumbInk
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: (mouse) => { root.forceActiveFocus(); root.control.pressAt(mouse.x) }
        onPositionChanged: (mouse) => root.control.pressAt(mouse.x)
    }
}
