import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// One day of the month calendar: its number over a pill tinted by its streak state, holding the state's symbol
// and the day's score. Future days are dimmed and cannot be picked.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeMonthCell cell
    readonly property menuBarDailyHomeStreakLook streak: theme.home.streak(cell.streakState)

    signal picked()

    height: 55
    enabled: !cell.isBlank && !cell.isFuture
    focusPolicy: cell.isBlank ? Qt.NoFocus : Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: cell.accessibleName
    Accessible.ignored: cell.isBlank
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()
    onClicked: root.picked()

    contentItem: Item {}

    Column {
        anchors.fill: parent
        visible: !root.cell.isBlank
        spacing: 5

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.cell.dayText
            font.family: root.theme.fontFamily
            font.pixelSize: 10
            font.weight: root.cell.isToday ? Font.Bold : Font.Medium
            font.underline: root.activeFocus
            color: root.cell.isFuture ? root.theme.home.dimmedText : root.theme.secondary
        }

        Rectangle {
            width: parent.width
            height: 27
            radius: height / 2
            color: root.streak.pill

            Row {
                anchors.centerIn: parent
                spacing: 3

                Item {
                    width: root.streak.symbol.length > 0 || root.streak.showsRing ? 9 : 0
                    height: 9
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        visible: root.streak.hasGlow
                        anchors.centerIn: parent
                        width: 13
                        height: 13
                        radius: 6.5
                        color: root.streak.glow
                        opacity: 0.6
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        visible: root.streak.symbol.length > 0
                        symbol: root.streak.symbol
                        side: 9
                        tint: root.streak.symbolColor
                    }
                    Rectangle {
                        visible: root.streak.showsRing
                        anchors.centerIn: parent
                        width: 8
                        height: 8
                        radius: 4
                        color: "transparent"
                        border.width: 1.5
                        border.color: root.streak.symbolColor
                    }
                }
                Text {
                    id: score
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.cell.scoreText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: root.cell.isFuture ? root.theme.home.dimmedText : root.theme.primary
                }
                Text {
                    visible: root.cell.showsPercent
                    anchors.baseline: score.baseline
                    text: qsTr("%")
                    font.family: root.theme.fontFamily
                    font.pixelSize: 7
                    font.weight: Font.Bold
                    color: score.color
                }
            }
        }
    }

    background: Item {}
}
