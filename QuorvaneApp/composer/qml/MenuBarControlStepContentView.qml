import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The editor of one step: the name fields, the hardcore mode row on the access step, and the step's setting in
// words where the step's own editor is not on the page.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlStepContent content
    required property MenuBarControlHardcoreModeRow hardcoreRow
    required property MenuBarControlStepEditors editors
    required property MenuBarControlInlineLimits limits
    property string statusMessage

    // The override rows left the accountability partner for a `QuorvaneOverrideMethod`; the popup shows the
    // reminder, which may restore the partner code through the draft.
    signal accountabilityReminderRequested(int method)

    spacing: 10

    MenuBarControlOptionRows {
        id: options
        draftModel: root.content.draftModel
        step: root.content.step
        onAccountabilityReminderRequested: (method) => root.accountabilityReminderRequested(method)
    }

    MenuBarControlLargeNameField {
        width: parent.width
        visible: root.content.showsLargeNameField
        theme: root.theme
        look: root.look
        content: root.content
    }

    ControlNameSuggestionLine {
        objectName: "nameSuggestions"
        width: parent.width
        visible: root.content.showsLargeNameField
        theme: root.theme
        look: root.look
        fontSize: 12
        onSelected: (name) => root.content.draftModel.name = name
    }

    MenuBarControlReviewNameField {
        width: parent.width
        visible: root.content.showsLabelledNameField
        theme: root.theme
        look: root.look
        content: root.content
    }

    MenuBarControlHardcoreModeRowView {
        width: parent.width
        visible: root.content.showsHardcoreRow
        theme: root.theme
        look: root.look
        row: root.hardcoreRow
    }

    MenuBarControlOptionRowsView {
        width: parent.width
        visible: options.showsAccessOptions
        theme: root.theme
        look: root.look
        options: options
        limits: root.limits
        rows: options.accessRows
    }

    MenuBarControlOptionRowsView {
        width: parent.width
        visible: options.showsOverrideOptions
        theme: root.theme
        look: root.look
        options: options
        limits: root.limits
        rows: options.overrideRows
    }

    MenuBarControlOptionRowsView {
        width: parent.width
        visible: options.showsHardcoreOptions
        theme: root.theme
        look: root.look
        options: options
        limits: root.limits
        rows: options.hardcoreRows
        showsHardcoreIntroduction: true
    }

    MenuBarControlStepEditorsView {
        width: parent.width
        visible: root.content.editor !== MenuBarControlStepContent.None
        theme: root.theme
        editors: root.editors
        limits: root.limits
        editor: root.content.editor
    }

    MenuBarControlStepSummaryCard {
        width: parent.width
        visible: root.content.showsSummary && !options.replacesStepSummary
        theme: root.theme
        look: root.look
        title: root.content.summaryTitle
        lines: root.content.summaryLines
        accessibleName: root.content.summaryAccessibleName
    }

    Text {
        objectName: "composerStepStatus"
        width: parent.width
        visible: root.statusMessage.length > 0
        text: root.statusMessage
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.look.secondaryInk
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
