import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The session and daily limits under the "Allow some time" choice, each a stepper over the allowed minutes.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlInlineLimits limits

    visible: limits.isShown
    spacing: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: limits.accessibleName

    MenuBarStepperPill {
        objectName: "inlineSessionLimit"
        width: parent.width
        theme: root.theme
        isEmbedded: true
        title: root.limits.sessionTitle
        value: root.limits.sessionMinutes
        options: root.limits.sessionOptions
        suffix: root.limits.suffix
        onValueChosen: value => root.limits.setSessionLimit(value)
    }

    MenuBarStepperPill {
        objectName: "inlineDailyLimit"
        width: parent.width
        theme: root.theme
        isEmbedded: true
        title: root.limits.dailyTitle
        value: root.limits.dailyMinutes
        options: root.limits.dailyOptions
        suffix: root.limits.suffix
        onValueChosen: value => root.limits.setDailyLimit(value)
    }
}
