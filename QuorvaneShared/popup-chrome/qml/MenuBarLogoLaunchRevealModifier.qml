import QtQuick
import Quorvane.UiKit

// One piece of the launch mark: hidden it sits lower, smaller and transparent; revealed it springs into place.
MenuBarLogoItem {
    id: root

    required property ViewTheme theme
    property bool isRevealed: false
    property real hiddenOffset: 0
    property real hiddenScale: 0.94
    property real revealedOpacity: 1
    property int duration: 0

    width: parent.width
    height: parent.height
    color: "white"
    opacity: isRevealed ? revealedOpacity : 0
    scale: isRevealed ? 1 : hiddenScale
    transform: Translate { y: root.isRevealed ? 0 : root.hiddenOffset; Behavior on y { NumberAnimation { duration: root.duration; easing.type: Easing.OutBack; easing.overshoot: 0.8 } } }

    Behavior on opacity { NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic } }
    Behavior on scale { NumberAnimation { duration: root.duration; easing.type: Easing.OutBack; easing.overshoot: 0.8 } }
}
