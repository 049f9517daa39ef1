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
    readonly property menuBarHoldLook look: MenuBarHoldStyles.look(theme.isDark)
    readonly property alias progress: progress
    property real fillProgress: 0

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
        onFillPhaseChanged: root.animateFill()
    }

    function animateFill() {
        fillAnimation.stop()
        drainAnimation.stop()
        if (progress.fillPhase === HoldFill.Filling)
            fillAnimation.restart()
        else if (progress.fillPhase === HoldFill.Draining)
            drainAnimation.restart()
        else
            fillProgress = progress.fillPhase === HoldFill.Full ? 1 : 0
    }

    NumberAnimation {
        id: fillAnimation
        objectName: "holdFillAnimation"
        target: root
        property: "fillProgress"
        from: 0
        to: 1
        duration: progress.holdDuration * 1000
    }

    NumberAnimation {
        id: drainAnimation
        target: root
        property: "fillProgress"
        to: 0
        duration: root.theme.motion.drain
        easing.type: Easing.OutQuad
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
