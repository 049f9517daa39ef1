import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// A padded, rounded, lightly filled and outlined card that fills the width; its first child is the header.
Item {
    id: root

    required property ViewTheme theme
    property real radius: 28
    property real padding: 22
    property real spacing: 14
    default property alias content: body.data
    readonly property menuBarDailyHomeLook look: MenuBarDailyHomeLooks.look(theme.isDark)
    readonly property real contentWidth: width - 2 * padding

    implicitHeight: body.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.look.cardFill
        border.width: 1
        border.color: root.look.cardBorder
    }

    Column {
        id: body
        x: root.padding
        y: root.padding
        width: root.contentWidth
        spacing: root.spacing
    }
}
