import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// "7 days" / "30 days": the trend card's range.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeUsageTrendCardModel model
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeTrendRange"
    width: 2 * 68 + 4
    height: 30
    radius: height / 2
    color: look.rangeTrack
    border.width: 0.5
    border.color: look.rangeBorder
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Trend range")

    Rectangle {
        y: 2
        x: 2 + (root.model.range === 7 ? 0 : 68)
        width: 68
        height: 26
        radius: 13
        color: root.look.rangeIndicator
        border.width: 1
        border.color: root.look.rangeIndicatorBorder
        Behavior on x {
            NumberAnimation { duration: root.theme.motion.selection; easing.type: Easing.OutCubic }
        }
    }

    Row {
        x: 2
        y: 2
        Repeater {
            model: root.model.rangeOptions
            delegate: PopupSegmentedTabButton {
                required property int modelData
                // qmllint disable unqualified
                theme: root.theme
                isSelected: root.model.range === modelData
                onClicked: root.model.selectRange(modelData)
                // qmllint enable unqualified
                width: 68
                height: 26
                padding: 0
                fontSize: 11
                text: MenuBarDailyHomeLooks.rangeTitle(modelData)
            }
        }
    }
}
