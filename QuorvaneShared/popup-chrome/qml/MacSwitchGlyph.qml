import QtQuick
import Quorvane.UiKit

// The drawing of the app's switch: a capsule track with a knob at the leading end when off, the trailing end when on.
Item {
    id: root

    required property ViewTheme theme
    property bool isOn: false
    property int size: MacSwitchSizing.Compact
    // Draws the light colours whatever the scheme, for a switch placed on a light surface.
    property bool onLightSurface: false
    readonly property macSwitchMetrics metrics: MacSwitchStyles.metrics(size)
    readonly property macSwitchLook look: MacSwitchStyles.look(isOn, theme.isDark && !onLightSurface)

    implicitWidth: metrics.width
    implicitHeight: metrics.height
    width: metrics.width
    height: metrics.height
    opacity: enabled ? 1 : MacSwitchStyles.disabledOpacity

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.look.track
        border.width: 1
        border.color: root.look.border
        Behavior on color { ColorAnimation { duration: root.theme.motion.toggle; easing.type: Easing.OutCubic } }
    }

    // The knob's soft shadow: discs of growing reach, their opacities adding up to the shadow's colour.
    Repeater {
        model: root.metrics.shadowSpreads

        Rectangle {
            required property real modelData
            // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is
            // created in this file's context.
            // qmllint disable unqualified
            x: knob.x - modelData
            y: knob.y + root.metrics.shadowOffsetY - modelData
            width: knob.width + 2 * modelData
            height: width
            radius: width / 2
            color: root.look.knobShadow
            opacity: root.metrics.shadowLayerOpacity
            // qmllint enable unqualified
        }
    }

    Rectangle {
        id: knob
        width: root.metrics.knobDiameter
        height: width
        radius: width / 2
        y: root.metrics.knobInset
        x: root.isOn ? root.width - width - root.metrics.knobInset : root.metrics.knobInset
        color: root.look.knob
        Behavior on x { NumberAnimation { duration: root.theme.motion.toggle; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: root.theme.motion.toggle; easing.type: Easing.OutCubic } }
    }
}
