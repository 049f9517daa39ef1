import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The day's score as a gauge of bucket rings with the number in its middle, a metric picker and one line of
// explanation; choosing a bucket dims the other rings and explains that bucket.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeScoreHeroModel model
    readonly property menuBarDailyHomeLook look: MenuBarDailyHomeLooks.look(theme.isDark)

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

            Repeater {
                model: root.model.rings
                delegate: MenuBarDailyHomeBucketArc {
                    required property menuBarDailyHomeScoreRing modelData
                    // qmllint disable unqualified
                    theme: root.theme
                    // qmllint enable unqualified
                    ring: modelData
                    opacity: 1
                }
            }

            TapHandler {
                onTapped: root.model.selectNextMetric()
            }

            Row {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 12
                spacing: 1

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
