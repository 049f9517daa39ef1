import QtQuick
import Quorvane.UiKit

// One end of a scroll mask, drawn without graphics effects so that every renderer shows it: the mask's frame cuts
// away what scrolls into the part of the band nearest the edge, and this ramp of the backdrop's colour fades the
// content in over the rest of the band.
Item {
    id: root

    required property ViewTheme theme
    property bool isBottomEdge: false
    property real bandHeight: 0
    readonly property real hiddenHeight: bandHeight * MenuBarPopupChromeStyles.scrollEdgeHiddenShare

    height: bandHeight
    Accessible.ignored: true

    Rectangle {
        y: root.isBottomEdge ? 0 : root.hiddenHeight
        width: parent.width
        height: root.bandHeight - root.hiddenHeight
        gradient: Gradient {
            GradientStop { position: 0; color: root.isBottomEdge ? root.theme.backdropClear : root.theme.backdrop }
            GradientStop { position: 1; color: root.isBottomEdge ? root.theme.backdrop : root.theme.backdropClear }
        }
    }
}
