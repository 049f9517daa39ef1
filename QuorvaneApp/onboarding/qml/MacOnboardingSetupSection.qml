import QtQuick
import Quorvane.Onboarding

// A titled grouped list: an optional header row above a rounded card of rows.
Column {
    id: root

    required property macOnboardingPalette look
    property alias header: headerHolder.data
    property bool hasHeader: true
    default property alias content: rows.data

    spacing: 8

    Item {
        id: headerHolder
        visible: root.hasHeader
        x: 4
        width: root.width - 8
        height: childrenRect.height
    }

    Rectangle {
        width: root.width
        height: rows.height + 4
        radius: 20
        color: root.look.sectionFill
        border.width: 1
        border.color: root.look.sectionOutline

        Column {
            id: rows
            x: 12
            y: 2
            width: parent.width - 24
        }
    }
}
