import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// The two period tabs of the leaderboard in one capsule; the indicator slides to the selected tab.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarSocialLeaderboardCardModel model
    readonly property menuBarSocialLook look: theme.social
    readonly property real segmentWidth: (width - 6) / Math.max(1, model.tabs.length)

    implicitHeight: 36
    Accessible.role: Accessible.PageTabList
    Accessible.name: model.tabsAccessibleName

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.look.tabBarFill
        border.width: 0.5
        border.color: root.look.tabBarBorder
    }

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 0.5
        anchors.topMargin: 0.5
        radius: height / 2
        color: "transparent"
        border.width: 0.5
        border.color: root.look.tabBarInnerLine
    }

    Rectangle {
        objectName: "leaderboardTabIndicator"
        x: 3 + root.model.selectedTabIndex * root.segmentWidth
        y: 3
        width: root.segmentWidth
        height: 30
        radius: height / 2
        color: root.look.tabIndicatorFill
        border.width: 1
        border.color: root.look.tabIndicatorBorder

        Behavior on x {
            NumberAnimation { duration: root.theme.motion.selection; easing.type: Easing.OutCubic }
        }
    }

    Row {
        x: 3
        y: 3

        Repeater {
            model: root.model.tabs

            // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is
            // created in this file's context; the pragma that settles it arrived only with Qt 6.5.
            // qmllint disable unqualified
            PopupSegmentedTabButton {
                required property int index
                required property menuBarSocialLeaderboardTab modelData
                width: root.segmentWidth
                height: 30
                theme: root.theme
                fontSize: 13
                text: modelData.title
                isSelected: modelData.isSelected
                onClicked: root.model.selectTab(index)
            }
            // qmllint enable unqualified
        }
    }
}
