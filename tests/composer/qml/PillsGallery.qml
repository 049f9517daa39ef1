import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Sample screen: the end-date pill and the duration pill, as the schedule picker shows them.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarDatePillModel datePill
    required property MenuBarDurationPillModel durationPill
    readonly property menuBarControlComposerLook look: theme.composer

    width: 398
    spacing: 12

    MenuBarDatePill {
        objectName: "datePill"
        width: parent.width
        theme: root.theme
        look: root.look
        pill: root.datePill
    }

    MenuBarDurationPill {
        width: parent.width
        theme: root.theme
        look: root.look
        pill: root.durationPill
    }

    Item {
        width: 1
        height: 250
    }
}
