import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The day's score as a gauge of bucket rings with the number in its middle, a metric picker and one line of
// explanation; choosing a bucket dims the other rings and explains that bucket.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeScoreHeroModel model
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeScoreHero"
    implicitHeight: column.implicitHeight + 14

    Column {
        id: column
        width: parent.width
        spacing: 10

        Item {
            objectName: "dailyHomeScoreGauge"
            width: 186
            height: 146
            anchors.horizontalCenter: parent.horizontalCenter
            clip: true
            Accessible.role: Accessible.Button
            Accessible.name: root.model.gaugeAccessibleName
            Accessible.onPressAction: root.model.selectNextMetric()

            // Counted rather than listed, so that a new selection changes the rings in place and their dimming
            // springs instead of new rings being made.
            Repeater {
                model: root.model.rings.length
                delegate: MenuBarDailyHomeBucketArc {
                    required property int index
                    // qmllint disable unqualified
                    theme: root.theme
                    ring: root.model.rings[index]
                    // qmllint enable unqualified
                }
            }

            TapHandler {
                onTapped: root.model.selectNextMetric()
            }

            // The number and its "%" side by side, 1 point apart. Laid out by hand rather than by a Row, whose size
            // arrives a frame late: the row's place is known from the start and springs only when its width changes.
            Item {
                id: centreRow
                readonly property menuBarDailyHomeSpring spring:
                    MenuBarDailyHomeLooks.centreRowSpring(root.theme.reducesMotion)

                objectName: "dailyHomeScoreCentreRow"
                width: value.width + (percent.visible ? 1 + percent.width : 0)
                height: value.height
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2 + 12

                Behavior on x {
                    enabled: centreRow.spring.isAnimated
                    SpringAnimation {
                        spring: centreRow.spring.spring
                        damping: centreRow.spring.damping
                        epsilon: centreRow.spring.epsilon
                    }
                }

                Text {
                    id: value
                    objectName: "dailyHomeScoreValue"
                    text: root.model.valueText
                    font.family: root.theme.fontFamily
                    font.pixelSize: root.model.isBucketSelected ? 36 : 40
                    font.weight: Font.Bold
                    color: root.theme.primary
                }
                Text {
                    id: percent
                    x: value.width + 1
                    visible: root.model.showsPercent
                    anchors.baseline: value.baseline
                    text: qsTr("%")
                    font.family: root.theme.fontFamily
                    // Pixel sizes are whole: the half point is a scale of the next size up.
                    font.pixelSize: Math.ceil(root.model.percentSize)
                    font.weight: Font.Bold
                    scale: root.model.percentSize / font.pixelSize
                    transformOrigin: Item.BottomLeft
                    color: root.theme.primary
                }
            }
        }

        MenuBarDailyHomeMetricPicker {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            theme: root.theme
            model: root.model
        }

        Text {
            objectName: "dailyHomeScoreDetail"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.detailText
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            font.family: root.theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.theme.secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.look.divider
    }
}
