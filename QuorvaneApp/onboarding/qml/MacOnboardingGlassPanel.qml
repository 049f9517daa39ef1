import QtQuick
import Quorvane.Onboarding

// A padded translucent card around its content.
Rectangle {
    id: root

    required property macOnboardingPalette look
    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height + 44
    radius: 26
    color: look.panelFill
    border.width: 1
    border.color: look.panelOutline

    Item {
        id: holder
        x: 22
        y: 22
        width: root.width - 44
        height: root.height - 44
    }
}
