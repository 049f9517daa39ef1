import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// One hour of the activity timeline: the track, and from the bottom the controlled then the uncontrolled part.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeActivityBar bar
    readonly property menuBarDailyHomeLook look: theme.home

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: root.look.activityTrack
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.bar.controlledHeight
        visible: height > 0
        radius: 2
        color: root.look.activityControlled
    }

    Rectangle {
        y: parent.height - root.bar.controlledHeight - root.bar.gap - height
        width: parent.width
        height: root.bar.uncontrolledHeight
        visible: height > 0
        radius: 2
        color: root.look.activityUncontrolled
    }

    HoverHandler {
        id: hover
    }

    // The label is made the first time the pointer rests on the hour, and kept for its fades after: the timeline
    // has 24 hours, and a label for each would cost the popup's first frame time and its memory.
    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the loader creates the
    // component in this file's context.
    // qmllint disable unqualified
    Loader {
        active: hover.hovered || item !== null
        sourceComponent: Item {
            width: root.width
            height: root.height

            PopupChromeTooltip {
                objectName: "dailyHomeActivityTooltip"
                theme: root.theme
                title: root.bar.helpText
                shown: hover.hovered
                y: -height - 6
                x: (root.width - width) / 2
            }
        }
    }
    // qmllint enable unqualified
}
