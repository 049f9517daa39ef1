import QtQuick
import Quorvane.UiKit

// The confirmation of a destructive action: one click arms it, then a press held for the whole duration sweeps a
// fill across the capsule and runs the action.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    property string title
    property string holdTitle
    property real holdDuration: 3
    property real buttonHeight: 40
    readonly property menuBarHoldLook look: theme.hold
    readonly property alias progress: progress
    // Follows the hold on the clock; only the draining after a cancelled hold is animated here.
    readonly property real fillProgress: progress.fillProgress

    signal activated

    implicitWidth: 220
    implicitHeight: buttonHeight
    height: buttonHeight
    opacity: progress.opacity
    scale: progress.scale

    Behavior on scale {
        NumberAnimation {
            duration: progress.isPressing ? progress.holdDuration * 1000 : root.theme.motion.release
            easing.type: progress.isPressing ? Easing.Linear : Easing.OutCubic
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: progress.accessibleName
    Accessible.description: progress.accessibleHint

    MenuBarHoldProgress {
        id: progress
        clock: root.clock
        holdDuration: root.holdDuration
        title: root.title
        holdTitle: root.holdTitle
        isEnabled: root.enabled
        reducesMotion: root.theme.reducesMotion
        onHoldCompleted: root.activated()
    }

    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: height / 2
        color: root.look.base
        clip: true

        MenuBarHoldLabelPair {
            anchors.fill: parent
            theme: root.theme
            title: root.title
            holdTitle: root.holdTitle
            isArmed: progress.isArmed
            textColor: root.look.baseText
        }

        Item {
            width: parent.width * root.fillProgress
            height: parent.height
            clip: true

            Behavior on width {
                enabled: progress.fillPhase === HoldFill.Draining
                NumberAnimation { duration: root.theme.motion.drain; easing.type: Easing.OutQuad }
            }

            Rectangle {
                width: capsule.width
                height: capsule.height
                radius: capsule.radius
                color: root.look.fill
            }

            MenuBarHoldLabelPair {
                width: capsule.width
                height: capsule.height
                theme: root.theme
                title: root.title
                holdTitle: root.holdTitle
                isArmed: progress.isArmed
                textColor: root.look.fillText
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: root.look.border
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => progress.pressChanged(Qt.point(mouse.x, mouse.y), Qt.size(width, height))
        onPositionChanged: mouse => progress.pressChanged(Qt.point(mouse.x, mouse.y), Qt.size(width, height))
        onReleased: progress.pressEnded()
        onCanceled: progress.pressEnded()
    }

    Component.onDestruction: progress.disappear()
}
