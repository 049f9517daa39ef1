import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The window's background: the desktop's material (there is no compositor blur to borrow) under a tinted,
// outlined sheet with a diagonal sheen, all in the window's 28-point rounded shape.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: root.theme.material
    }

    MacOnboardingSurface {
        anchors.fill: parent
        topLeftRadius: 28
        topRightRadius: 28
        bottomRightRadius: 28
        bottomLeftRadius: 28
        fillColor: root.look.sheetFill
        gradientStart: root.look.sheetGradientStart
        gradientEnd: root.look.sheetGradientEnd
        strokeColor: root.look.sheetOutline
    }
}
