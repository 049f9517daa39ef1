import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// A draft told as one sentence: connecting words, values that stand out, the sites as their favicons. Values can be
// buttons that reopen their step; values that just changed rise into place.
ControlWrapLayout {
    id: root

    required property ViewTheme theme
    required property ControlSummaryViewModel summary
    property real progress: 1

    objectName: "controlSummary"
    horizontalSpacing: summary.horizontalSpacing
    verticalSpacing: summary.lineSpacing
    Accessible.role: Accessible.Paragraph
    Accessible.name: summary.text

    Connections {
        target: root.summary
        function onChangeAnimationStarted(): void { settle.restart() }
    }

    NumberAnimation {
        id: settle
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.summary.changeAnimationDuration
        easing.type: Easing.OutBack
        easing.overshoot: 0.8
    }

    Repeater {
        model: root.summary.fragments

        ControlSummaryFragmentView {
            theme: root.theme
            summary: root.summary
            progress: root.progress
        }
    }
}
