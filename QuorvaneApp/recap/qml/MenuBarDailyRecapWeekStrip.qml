import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The streak page's last seven days: the weekday's letter over each day's symbol, glowing on the days that kept the
// streak going, and the recap's own day on a glowing halo.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapStreakPageModel page

    implicitHeight: row.implicitHeight + 22
    radius: 20
    color: theme.recap.cardFill
    border.width: 1
    border.color: MenuBarDailyRecapStyles.withOpacity(theme.primary, 0.1)

    Row {
        id: row
        x: 12
        y: 11
        width: parent.width - 24
        spacing: 5

        Repeater {
            model: root.page.weekCells

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: Column {
                id: cell

                required property menuBarDailyRecapWeekCell modelData

                width: (row.width - row.spacing * 6) / 7
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.accessibleName

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cell.modelData.letter
                    font.family: root.theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: cell.modelData.isScoreDay ? root.theme.primary : root.theme.secondary
                }

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 30
                    height: 30

                    MenuBarDailyRecapSoftShape {
                        objectName: "scoreDayHalo"
                        x: -reach
                        y: -reach
                        width: implicitWidth
                        height: implicitHeight
                        visible: cell.modelData.isScoreDay
                        outline: MenuBarDailyRecapSoftOutline.Ellipse
                        boxWidth: 30
                        boxHeight: 30
                        color: cell.modelData.haloFill
                        shadowColor: cell.modelData.haloShadow
                        shadowRadius: MenuBarDailyRecapStyles.haloGlowRadius
                    }

                    MenuBarDailyRecapSoftShape {
                        objectName: "dayGlyph"
                        x: (parent.width - cell.modelData.glyphSize) / 2 - reach
                        y: (parent.height - cell.modelData.glyphSize) / 2 - reach
                        width: implicitWidth
                        height: implicitHeight
                        visible: cell.modelData.showsGlyph
                        outline: MenuBarDailyRecapSoftOutline.Glyph
                        glyph: cell.modelData.glyph
                        boxWidth: cell.modelData.glyphSize
                        boxHeight: cell.modelData.glyphSize
                        color: cell.modelData.tint
                        shadowColor: cell.modelData.glyphShadow
                        shadowRadius: MenuBarDailyRecapStyles.dayGlowRadius
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        visible: cell.modelData.showsRing
                        width: cell.modelData.glyphSize
                        height: width
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: MenuBarDailyRecapStyles.withOpacity(root.theme.primary, 0.34)
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        visible: cell.modelData.showsDot
                        width: cell.modelData.glyphSize
                        height: width
                        radius: width / 2
                        color: MenuBarDailyRecapStyles.withOpacity(root.theme.primary, 0.13)
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
