import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The trend's targets as chips that hide and show them; a hidden target keeps its colour, dimmed.
Flow {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeUsageTrendCardModel model
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeTrendLegend"
    spacing: 7

    Repeater {
        model: root.model.chips
        delegate: AbstractButton {
            id: chip
            required property menuBarDailyHomeTrendChip modelData
            height: 27
            focusPolicy: Qt.NoFocus
            leftPadding: 9
            rightPadding: 9
            hoverEnabled: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: modelData.title
            Accessible.description: modelData.accessibleValue
            Accessible.checked: !modelData.isHidden
            Accessible.onPressAction: chip.clicked()
            // qmllint disable unqualified
            onClicked: root.model.toggleTarget(modelData.id)
            // qmllint enable unqualified
            contentItem: Row {
                spacing: 6
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    // qmllint disable unqualified
                    color: root.theme.home.seriesColor(chip.modelData.colorIndex)
                    // qmllint enable unqualified
                    opacity: chip.modelData.isHidden ? 0.45 : 1
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.title
                    elide: Text.ElideRight
                    // qmllint disable unqualified
                    font.family: root.theme.fontFamily
                    color: chip.modelData.isHidden ? root.look.chipHidden : root.look.chipShown
                    // qmllint enable unqualified
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle {
                radius: height / 2
                // qmllint disable unqualified
                color: root.look.chipFill
                // qmllint enable unqualified
            }
        }
    }
}
