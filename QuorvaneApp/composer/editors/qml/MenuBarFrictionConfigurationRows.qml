import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The settings rows of one friction: the breaths of a mindful breath, else the delay chips and the switch that
// makes the delay grow each time.
Column {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarFrictionConfigurationPillModel pill

    MenuBarConfigurationPresetRow {
        objectName: "frictionBreathsRow"
        width: parent.width
        visible: root.pill.hasBreathCount
        theme: root.theme
        look: root.look
        label: MenuBarFrictionConfigurationPillStyles.breathsLabel
        values: MenuBarFrictionConfigurationPillStyles.breathPresets
        value: root.pill.breathCount
        onSelected: (value) => root.pill.selectBreathCount(value)
    }

    MenuBarConfigurationPresetRow {
        objectName: "frictionDelayRow"
        width: parent.width
        visible: !root.pill.hasBreathCount
        theme: root.theme
        look: root.look
        label: MenuBarFrictionConfigurationPillStyles.delayLabel
        values: MenuBarFrictionConfigurationPillStyles.waitPresets
        value: root.pill.waitSeconds
        suffix: MenuBarFrictionConfigurationPillStyles.secondsSuffix
        onSelected: (value) => root.pill.selectWaitSeconds(value)
    }

    Item {
        width: parent.width
        height: 40
        visible: !root.pill.hasBreathCount

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: MenuBarFrictionConfigurationPillStyles.increaseLabel
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.look.ink
            Accessible.ignored: true
        }

        MacSwitch {
            objectName: "frictionIncreaseSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            text: MenuBarFrictionConfigurationPillStyles.increaseLabel
            checked: root.pill.increasesOverTime
            onClicked: root.pill.toggleIncreasesOverTime()
        }
    }
}
