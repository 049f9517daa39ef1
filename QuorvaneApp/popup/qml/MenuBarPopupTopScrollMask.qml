import QtQuick

// The alpha mask over the scrolling pages: a band at the top whose upper 60 % hides what scrolls under the header
// and whose rest fades it in, then full opacity below.
Item {
    id: root

    required property real bandHeight

    Rectangle {
        width: parent.width
        height: root.bandHeight
        gradient: Gradient {
            GradientStop { position: 0.6; color: "transparent" }
            GradientStop { position: 1.0; color: "black" }
        }
    }

    Rectangle {
        y: root.bandHeight
        width: parent.width
        height: Math.max(0, parent.height - root.bandHeight)
        color: "black"
    }
}
