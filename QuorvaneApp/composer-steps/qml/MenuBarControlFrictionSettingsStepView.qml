import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The friction settings step: a card per friction of the pool that has settings.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlFrictionSettingsStep step

    spacing: 10

    Repeater {
        model: root.step.pills

        MenuBarChoicePill {
            id: pill
            required property menuBarFrictionSettingsPill modelData
            width: root.width
            theme: root.theme
            symbolName: modelData.symbolName
            title: modelData.title
            detail: modelData.detail
            isSelected: true
            adaptsSelectionToAppearance: true

            MenuBarInlineFrictionSettings {
                x: 14
                width: pill.width - 28
                theme: root.theme
                texts: root.step.settingsTexts
                isBreath: pill.modelData.isBreath
                waitSeconds: pill.modelData.waitSeconds
                breathCount: pill.modelData.breathCount
                increasesOverTime: pill.modelData.increasesOverTime
                waitSecondOptions: root.step.waitSecondOptions
                breathCountOptions: root.step.breathCountOptions
                onWaitChosen: seconds => root.step.setWaitSeconds(pill.modelData.option, seconds)
                onBreathsChosen: count => root.step.setBreathCount(pill.modelData.option, count)
                onIncreaseToggled: isOn => root.step.setIncreasesOverTime(pill.modelData.option, isOn)
            }
        }
    }
}
