import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The score hero's capsule picker: "Daily score" and one entry per bucket.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeScoreHeroModel model
    readonly property menuBarDailyHomeLook look: theme.home

    objectName: "dailyHomeMetricPicker"
    height: 32
    radius: height / 2
    color: look.pickerTrack

    // One highlight for the whole picker, so that it slides from the old choice to the new one.
    Rectangle {
        id: highlight
        readonly property menuBarDailyHomeSpring spring:
            MenuBarDailyHomeLooks.pickerSpring(root.theme.reducesMotion)
        readonly property real optionWidth: root.model.options.length > 0
            ? (row.width - (root.model.options.length - 1) * row.spacing) / root.model.options.length : 0

        objectName: "dailyHomeMetricHighlight"
        visible: root.model.selectedOptionIndex >= 0
        x: row.x + Math.max(0, root.model.selectedOptionIndex) * (optionWidth + row.spacing)
        y: row.y
        width: optionWidth
        height: 26
        radius: height / 2
        color: root.look.pickerSelection

        Behavior on x {
            enabled: highlight.spring.isAnimated
            SpringAnimation {
                spring: highlight.spring.spring
                damping: highlight.spring.damping
                epsilon: highlight.spring.epsilon
            }
        }
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 3
        spacing: 4

        Repeater {
            model: root.model.options

            delegate: AbstractButton {
                id: option
                required property menuBarDailyHomeScoreMetricOption modelData
                required property int index
                // qmllint disable unqualified
                width: highlight.optionWidth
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
