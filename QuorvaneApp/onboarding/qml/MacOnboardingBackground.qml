import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The window's background: the desktop's material (there is no compositor blur to borrow) under a tinted,
// outlined sheet with a diagonal sheen, all in the window's rounded shape (square where the corners cannot be
// transparent).
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property real cornerRadius

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.theme.material
    }

    MacOnboardingSurface {
        anchors.fill: parent
        topLeftRadius: root.cornerRadius
        topRightRadius: root.cornerRadius
        bottomRightRadius: root.cornerRadius
        bottomLeftRadius: root.cornerRadius
        fillColor: root.look.sheetFill
        gradientStart: root.look.sheetGradientStart
        gradientEnd: root.look.sheetGradientEnd
        strokeColor: root.look.sheetOutline
    }
}
