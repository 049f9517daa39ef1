import QtQuick
import Quorvane.UiKit

// Sample screen: a short scrolling page of rows that take the keyboard focus one after another, under a header band
// and over an action band that cover its edges.
Flickable {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    width: 240
    height: 200
    clip: true
    contentHeight: rows.height + 40 + 30
    boundsBehavior: Flickable.StopAtBounds

    ScrollFocusFollower { flickable: root; topInset: 40; bottomInset: 30 }

    Column {
        id: rows
        y: 40
        width: root.width
        spacing: 8

        Repeater {
            model: 10

            Rectangle {
                required property int index

                objectName: "row" + index
                width: rows.width
                height: 44
                activeFocusOnTab: true
                radius: 8
                color: activeFocus ? root.theme.primary : root.theme.secondary
            }
        }
    }

    Rectangle {
        parent: root
        width: root.width
        height: 40
        color: root.theme.windowBackground
    }

    Rectangle {
        parent: root
        y: root.height - 30
        width: root.width
        height: 30
        color: root.theme.windowBackground
    }
}
