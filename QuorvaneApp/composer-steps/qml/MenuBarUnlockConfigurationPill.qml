import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The override chosen for the control as a card; the long wait adds its "Delay" row.
MenuBarChoicePill {
    id: root

    required property MenuBarControlUnlockSettingsStep step

    visible: step.hasMethod
    symbolName: step.symbolName
    title: step.title
    detail: step.detail
    isSelected: true
    adaptsSelectionToAppearance: true

    MenuBarConfigurationPresetRow {
        objectName: "unlockDelayRow"
        x: 14
        width: root.width - 28
        visible: root.step.hasWaitMinutes
        theme: root.theme
        look: root.theme.composer
        label: root.step.delayLabel
        values: root.step.waitMinuteOptions
        value: root.step.waitMinutes
        suffix: "m"
        onSelected: value => root.step.setWaitMinutes(value)
    }
}
