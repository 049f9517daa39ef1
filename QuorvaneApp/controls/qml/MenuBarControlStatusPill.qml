import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Completed" on a filled capsule, or "Active" on a faint one. When the status changes the new text rolls up into
// place as the old one rolls away above it, and the capsule recolours and resizes with it.
Rectangle {
    id: root

    required property ViewTheme theme
    required property bool isCompleted
    required property string statusText
    required property string statusSymbol

    readonly property color foreground: isCompleted ? theme.windowBackground : theme.secondary
    readonly property real textBaseline: 4 + label.baselineOffset
    readonly property int duration: MenuBarControlsStyles.statusDuration(theme.reducesMotion)
    // The text shown before the latest change, while it rolls away.
    property string leavingText
    property string shownText

    objectName: "statusPill"
    width: row.implicitWidth + 16
    height: row.implicitHeight + 8
    radius: height / 2
    color: isCompleted ? theme.primary : MenuBarControlsStyles.faded(theme.primary, 0.055)
    Accessible.role: Accessible.StaticText
    Accessible.name: statusText

    Component.onCompleted: shownText = statusText
    onStatusTextChanged: {
        leavingText = shownText
        shownText = statusText
        roll.restart()
    }

    Behavior on width {
        NumberAnimation { duration: root.duration; easing.type: Easing.InOutQuad }
    }
    Behavior on color {
        ColorAnimation { duration: root.duration; easing.type: Easing.InOutQuad }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.statusSymbol.length > 0
            symbol: root.statusSymbol
            tint: root.foreground
            side: MenuBarControlsStyles.pillFontSize + 1
        }

        Item {
            width: label.implicitWidth
            height: label.implicitHeight
            clip: roll.running

            Text {
                id: label
                text: root.statusText
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarControlsStyles.pillFontSize
                font.weight: Font.Bold
                color: root.foreground
                Accessible.ignored: true
            }

            Text {
                id: leaving
                visible: roll.running
                text: root.leavingText
                font: label.font
                color: root.foreground
                Accessible.ignored: true
            }
        }
    }

    ParallelAnimation {
        id: roll
        NumberAnimation {
            target: label; property: "y"; from: MenuBarControlsStyles.statusRoll; to: 0
            duration: root.duration; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: label; property: "opacity"; from: 0; to: 1
            duration: root.duration; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: leaving; property: "y"; from: 0; to: -MenuBarControlsStyles.statusRoll
            duration: root.duration; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: leaving; property: "opacity"; from: 1; to: 0
            duration: root.duration; easing.type: Easing.InOutQuad
        }
    }
}
