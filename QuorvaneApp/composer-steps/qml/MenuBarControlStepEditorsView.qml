import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The editor of the step shown, when the step has one of its own.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarControlStepEditors editors
    required property MenuBarControlInlineLimits limits
    // A `MenuBarControlStepContent.StepEditor`.
    property int editor: MenuBarControlStepContent.None

    implicitHeight: shown ? shown.implicitHeight : 0
    readonly property Item shown: [null, scope, schedule, limitsCard, friction, frictionSettings, unlock,
        signature][editor]

    MenuBarControlScopeStepView {
        id: scope
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.Scope
        theme: root.theme
        step: root.editors.scope
    }

    MenuBarControlScheduleSetupView {
        id: schedule
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.Schedule
        theme: root.theme
        setup: root.editors.scheduleSetup
        interaction: root.editors.interaction
    }

    MenuBarControlAllowanceBlock {
        id: limitsCard
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.Limits
        theme: root.theme
        limits: root.limits
    }

    FrictionStackCountPickerView {
        id: friction
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.Friction
        theme: root.theme
        picker: root.editors.frictionPicker
    }

    MenuBarControlFrictionSettingsStepView {
        id: frictionSettings
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.FrictionSettings
        theme: root.theme
        step: root.editors.frictionSettings
    }

    MenuBarUnlockConfigurationPill {
        id: unlock
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.UnlockSettings && step.hasMethod
        theme: root.theme
        step: root.editors.unlockSettings
    }

    MenuBarControlCommitSignatureStepView {
        id: signature
        width: parent.width
        visible: root.editor === MenuBarControlStepContent.Signature
        theme: root.theme
        step: root.editors.signature
    }
}
