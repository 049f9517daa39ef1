import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// One day's column: a button whose stacked bar shows each shown target's seconds, the trend's leader on top.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeTrendColumn column

    signal toggled()

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    opacity: column.isInFocus ? 1 : 0.16
    scale: column.isInFocus ? 1 : 0.97
    transformOrigin: Item.Bottom
    Accessible.role: Accessible.Button
    Accessible.name: column.dateText
    Accessible.description: column.valueText + ". " + column.hint
    Accessible.onPressAction: root.toggled()
    onClicked: root.toggled()

    Behavior on opacity {
        NumberAnimation { duration: root.theme.motion.selection; easing.type: Easing.InOutQuad }
    }

    contentItem: Item {
        Column {
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 2
            Repeater {
                model: root.column.segments
                delegate: Rectangle {
                    required property menuBarDailyHomeTrendSegment modelData
                    // qmllint disable unqualified
                    width: root.availableWidth
                    color: root.theme.home.seriesColor(modelData.colorIndex)
                    // qmllint enable unqualified
                    height: modelData.height
                    radius: 2
                }
            }
        }
    }

    background: Item {}

    PopupChromeTooltip {
        theme: root.theme
        title: root.column.dateText
        shown: root.hovered
        y: -height - 6
        x: (root.width - width) / 2
    }
}
