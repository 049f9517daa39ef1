import QtQuick
import Quorvane.Composer

// A card's sentence: the control told compactly, its values fixed; a click on it opens the control.
ControlSummaryView {
    id: root

    signal openDetails

    TapHandler {
        onTapped: root.openDetails()
    }
}
