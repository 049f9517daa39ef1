import QtQuick

// A hairline under a row.
Rectangle {
    property real inset: 0

    x: inset
    width: parent ? parent.width - inset : 0
    height: 1
}
