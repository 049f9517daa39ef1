import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Sample screen: one summary sentence in a card as wide as the composer's.
Rectangle {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property ControlSummaryViewModel summary

    width: 398
    height: sentence.implicitHeight + 32
    radius: 22
    color: MenuBarControlComposerStyles.look(theme.isDark).cardFill

    ControlSummaryView {
        id: sentence
        x: 16
        y: 16
        width: parent.width - 32
        theme: root.theme
        summary: root.summary
    }
}
