import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The score hero's capsule picker: "Daily score" and one entry per bucket.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeScoreHeroModel model
    readonly property menuBarDailyHomeLook look: MenuBarDailyHomeLooks.look(theme.isDark)

    objectName: "dailyHomeMetricPicker"
    height: 32
    radius: height / 2
    color: look.pickerTrack

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 3
        spacing: 4

        Repeater {
            model: root.model.options

            delegate: AbstractButton {
                id: option
                required property menuBarDailyHomeMetricOption modelData
                required property int index
                // qmllint disable unqualified
                width: (row.width - (root.model.options.length - 1) * row.spacing) / root.model.options.length
                // qmllint enable unqualified
                height: 26
                objectName: "dailyHomeMetric-" + modelData.id
                focusPolicy: Qt.TabFocus
                text: modelData.title
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.title
                Accessible.checked: modelData.isSelected
                Accessible.onPressAction: option.clicked()
                // qmllint disable unqualified
                onClicked: root.model.selectMetric(modelData.id)
                // qmllint enable unqualified
                Keys.onSpacePressed: option.clicked()

                background: Rectangle {
                    radius: height / 2
                    // qmllint disable unqualified
                    color: root.look.pickerSelection
                    // qmllint enable unqualified
                    opacity: option.modelData.isSelected ? 1 : 0
                    border.width: option.activeFocus ? 1 : 0
                    border.color: color
                }

                contentItem: Text {
                    text: option.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    // qmllint disable unqualified
                    font.family: root.theme.fontFamily
                    color: option.modelData.isSelected ? root.theme.primary : root.theme.secondary
                    // qmllint enable unqualified
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
