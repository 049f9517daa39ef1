import QtQuick
import Quorvane.Recap

// Something a recap page reveals: it fades in and rises from `hiddenOffset` points below its place, with the
// length and curve that its reveal names, and takes input only while shown.
Item {
    id: root

    required property menuBarDailyRecapReveal reveal
    property real hiddenOffset: 0

    opacity: reveal.level
    enabled: reveal.isVisible
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    transform: Translate {
        y: root.reveal.isVisible ? 0 : root.hiddenOffset

        Behavior on y { NumberAnimation { duration: root.reveal.duration; easing: root.reveal.easing } }
    }

    Behavior on opacity { NumberAnimation { duration: root.reveal.duration; easing: root.reveal.easing } }
}
