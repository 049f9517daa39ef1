import QtQuick
import Quorvane.UiKit

// The onboarding window's root: its pages live inside this item. The window has no title bar, so dragging its
// background moves it.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.theme.windowBackground
        border.width: 1
        border.color: root.theme.materialEdge
    }

    DragHandler {
        target: null
        onActiveChanged: {
            if (active)
                root.Window.window.startSystemMove()
        }
    }
}
