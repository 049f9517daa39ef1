import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Sample screen: one summary sentence in a card as wide as the composer's.
PopupCard {
    id: root

    required property ViewClock clock
    required property ControlSummaryViewModel summary

    width: 398
    cornerRadius: 22

    ControlSummaryView {
        width: parent.width
        theme: root.theme
        summary: root.summary
    }
}
