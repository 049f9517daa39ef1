import QtQuick
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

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
            // See the file's note on the linter.
            // qmllint disable unqualified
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
            // qmllint enable unqualified
        }
    }
}
