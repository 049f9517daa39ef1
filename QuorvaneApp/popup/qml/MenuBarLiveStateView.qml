import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// What the home page shows of the runtime's live state: the card while a session runs. The model keeps its own
// once-a-second ticker and rebuilds the card's values at every tick.
Item {
    id: root

    required property MenuBarLiveStateViewModel model
    required property ViewTheme theme

    implicitHeight: card.implicitHeight

    MenuBarLiveStateCard {
        id: card
        objectName: "liveStateCard"
        width: parent.width
        model: root.model
        theme: root.theme
    }
}
