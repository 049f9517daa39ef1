import QtQuick
import Quorvane.Onboarding

// The three page dots: the current page's is a 24-point capsule at full strength, the others faint round dots.
Row {
    id: root

    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property int page

    topPadding: 2
    spacing: 6

    Repeater {
        model: 3

        Rectangle {
            id: dot

            required property int index
            readonly property bool isCurrent: index === root.page

            objectName: "pageDot" + index
            width: isCurrent ? 24 : 7
            height: 7
            radius: 3.5
            color: root.look.dot
            opacity: isCurrent ? 1 : MacOnboardingLook.faintDotOpacity

            Behavior on width {
                NumberAnimation { duration: root.motion.dots; easing.type: Easing.OutCubic }
            }
            Behavior on opacity {
                NumberAnimation { duration: root.motion.dots; easing.type: Easing.OutCubic }
            }
        }
    }
}
