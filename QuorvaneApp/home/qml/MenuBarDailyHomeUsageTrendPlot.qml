import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Popup

// The trend's chart row: the value axis, the plot of daily bars over the grid with the average line, the day axis.
Row {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeUsageTrendCardModel model
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeTrendPlot"
    spacing: 8

    Item {
        width: 38
        height: MenuBarDailyHomeLooks.trendPlotHeight
        Repeater {
            model: root.model.valueAxis
            delegate: Text {
                // qmllint disable unqualified
                required property menuBarDailyHomeAxisLabel modelData
                required property int index
                x: (parent.width - width) / 2
                y: Math.min(Math.max(modelData.position * parent.height, 5), parent.height - 5) - height / 2
                font.family: root.theme.fontFamily
                color: root.theme.secondary
                text: modelData.text
                font.pixelSize: 9
                font.weight: Font.Medium
                // qmllint enable unqualified
            }
        }
    }

    Column {
        width: root.width - 38 - root.spacing
        spacing: 7

        Item {
            id: plot
            width: parent.width
            height: MenuBarDailyHomeLooks.trendPlotHeight

            Repeater {
                model: 5
                delegate: Rectangle {
                    // qmllint disable unqualified
                    required property int index
                    width: plot.width
                    height: index === 4 ? 1 : 0.7
                    y: Math.min(plot.height * index / 4, plot.height - height)
                    color: index === 4 ? root.look.baseline : root.look.guideLine
                    // qmllint enable unqualified
                }
            }

            Shape {
                anchors.fill: parent
                visible: root.model.showsAverageLine
                ShapePath {
                    strokeColor: root.look.averageLine
                    strokeWidth: 1
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [4, 4]
                    fillColor: "transparent"
                    startX: 0
                    startY: plot.height * root.model.averageLinePosition
                    PathLine { x: plot.width; y: plot.height * root.model.averageLinePosition }
                }
            }

            Row {
                id: bars
                anchors.fill: parent
                spacing: root.model.columnSpacing
                Repeater {
                    model: root.model.columns
                    delegate: MenuBarDailyHomeUsageTrendBar {
                        required property menuBarDailyHomeTrendColumn modelData
                        required property int index
                        // qmllint disable unqualified
                        width: (bars.width - (root.model.columns.length - 1) * bars.spacing) / root.model.columns.length
                        theme: root.theme
                        padding: root.model.barPadding
                        onToggled: root.model.toggleDay(index)
                        height: bars.height
                        // qmllint enable unqualified
                        column: modelData
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: 12
            Repeater {
                model: root.model.dayAxis
                delegate: Text {
                    // qmllint disable unqualified
                    required property menuBarDailyHomeAxisLabel modelData
                    x: modelData.position * parent.width - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    font.family: root.theme.fontFamily
                    font.pixelSize: root.model.dayAxisFontSize
                    color: root.theme.secondary
                    font.weight: Font.DemiBold
                    // qmllint enable unqualified
                }
            }
        }
    }
}
