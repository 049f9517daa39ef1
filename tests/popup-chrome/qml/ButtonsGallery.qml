import QtQuick
import Quorvane.UiKit

// Sample screen: the three button styles side by side.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    spacing: 18

    Row {
        spacing: 12
        PopupActionButton { objectName: "primary"; theme: root.theme; isPrimary: true; text: "Save control" }
        PopupActionButton { objectName: "secondary"; theme: root.theme; text: "Cancel" }
        PopupActionButton { objectName: "disabled"; theme: root.theme; isPrimary: true; enabled: false; text: "Continue" }
    }

    PopupActionButton {
        objectName: "fixedWidth"
        theme: root.theme
        isPrimary: true
        fixedWidth: 200
        text: "Keep running"
    }

    // The centred tooltip overflows its button on both sides, so its button is not the first of the row.
    Row {
        spacing: 8
        PopupChromeButton {
            objectName: "chromePlus"
            theme: root.theme
            clock: root.clock
            symbol: "plus"
            tooltip: "New control"
            tooltipAlignment: Qt.AlignLeft
            Accessible.name: "New control"
        }
        PopupChromeButton {
            objectName: "chromeWithTooltip"
            theme: root.theme
            clock: root.clock
            symbol: "ellipsis"
            tooltip: "Control actions"
            Accessible.name: "Control actions"
        }
        PopupChromeButton {
            objectName: "chromeShaded"
            theme: root.theme
            clock: root.clock
            symbol: "arrow.clockwise"
            shadesExistingLabel: true
            shapeColor: root.theme.isDark ? "#3a3a3d" : "#e2e2e6"
            symbolColor: root.theme.primary
            Accessible.name: "Restart"
        }
    }

    Rectangle {
        width: tabs.width + 6
        height: tabs.height + 6
        radius: height / 2
        color: root.theme.segmentedTab.track

        Rectangle {
            x: 3 + week.x
            y: 3
            width: week.width
            height: week.height
            radius: height / 2
            color: root.theme.segmentedTab.indicator
        }

        Row {
            id: tabs
            x: 3
            y: 3
            PopupSegmentedTabButton { theme: root.theme; text: "Day" }
            PopupSegmentedTabButton { id: week; objectName: "selectedSegment"; theme: root.theme; text: "Week"; isSelected: true }
            PopupSegmentedTabButton { objectName: "segment"; theme: root.theme; text: "Month" }
        }
    }
}
