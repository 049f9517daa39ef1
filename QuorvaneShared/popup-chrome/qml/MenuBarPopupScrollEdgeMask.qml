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
    // The part of the band nearest the edge where the page is cut away.
    property real hiddenHeight: bandHeight * MenuBarPopupChromeStyles.scrollEdgeHiddenShare
    readonly property real hiddenShare: bandHeight > 0 ? hiddenHeight / bandHeight : 0

    height: bandHeight
    Accessible.ignored: true

    // The ramp covers the hidden part too, in the backdrop's full colour: the frame has already cut the page's own
    // content there, but whatever lies beneath the page must not show through the gap.
    Rectangle {
        width: parent.width
        height: root.bandHeight
        gradient: Gradient {
            GradientStop { position: 0; color: root.isBottomEdge ? root.theme.backdropClear : root.theme.backdrop }
            GradientStop {
                position: root.isBottomEdge ? 1 - root.hiddenShare : root.hiddenShare
                color: root.theme.backdrop
            }
            GradientStop { position: 1; color: root.isBottomEdge ? root.theme.backdrop : root.theme.backdropClear }
        }
    }
}
