import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The session and daily limit steps' editor: a stepper for each limit, then a word on how the day's limit works.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlInlineLimits limits

    spacing: 10
    Accessible.role: Accessible.Grouping
    Accessible.name: limits.accessibleName

    MenuBarStepperPill {
        objectName: "allowanceSessionLimit"
        width: parent.width
        theme: root.theme
        title: root.limits.blockSessionTitle
        detail: root.limits.blockSessionDetail
        value: root.limits.sessionMinutes
        options: root.limits.sessionOptions
        suffix: root.limits.suffix
        onValueChosen: value => root.limits.setSessionLimit(value)
    }

    MenuBarStepperPill {
        objectName: "allowanceDailyLimit"
        width: parent.width
        theme: root.theme
        title: root.limits.blockDailyTitle
        detail: root.limits.blockDailyDetail
        value: root.limits.dailyMinutes
        options: root.limits.dailyOptions
        suffix: root.limits.suffix
        onValueChosen: value => root.limits.setDailyLimit(value)
    }

    Text {
        objectName: "allowanceNote"
        x: 2
        width: parent.width - 4
        text: root.limits.blockNote
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
