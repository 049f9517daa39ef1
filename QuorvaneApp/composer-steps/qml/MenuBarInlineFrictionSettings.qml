import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The settings of one friction in place: the breaths of a mindful breath, or a wait's delay and whether it grows
// each time.
Column {
    id: root

    required property ViewTheme theme
    required property frictionSettingsTexts texts
    property bool isBreath: false
    property int waitSeconds: 10
    property int breathCount: 1
    property bool increasesOverTime: false
    property list<int> waitSecondOptions
    property list<int> breathCountOptions
    readonly property menuBarControlComposerLook look: theme.composer

    signal waitChosen(int seconds)
    signal breathsChosen(int count)
    signal increaseToggled(bool isOn)

    MenuBarConfigurationPresetRow {
        width: parent.width
        visible: root.isBreath
        theme: root.theme
        look: root.look
        label: root.texts.breaths
        values: root.breathCountOptions
        value: root.breathCount
        onSelected: value => root.breathsChosen(value)
    }

    MenuBarConfigurationPresetRow {
        width: parent.width
        visible: !root.isBreath
        theme: root.theme
        look: root.look
        label: root.texts.delay
        values: root.waitSecondOptions
        value: root.waitSeconds
        suffix: root.texts.delaySuffix
        onSelected: value => root.waitChosen(value)
    }

    Item {
        width: parent.width
        height: 40
        visible: !root.isBreath

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts.increase
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.look.ink
        }

        MacSwitch {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            text: root.texts.increase
            checked: root.increasesOverTime
            onToggled: root.increaseToggled(checked)
        }
    }
}
