import QtQuick
import Quorvane.UiKit

// A tray's card: the popup material under a tint, rounded, with a hairline edge inside and a soft shadow. It takes
// every click on it so that none reaches the scrim.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarPopupTrayLook look

    // The shadow is a blurred picture of the card: made only while the card can be seen, for a popup holds many
    // trays that stay hidden, and blurring each for the popup's first frame would hold that frame back.
    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the loader creates the
    // component in this file's context.
    // qmllint disable unqualified
    Loader {
        active: root.visible
        sourceComponent: MenuBarPopupTrayShadow {
            x: -extent
            y: -extent + drop
            width: root.width + 2 * extent
            height: root.height + 2 * extent
            color: root.look.shadow
            cornerRadius: MenuBarPopupTrayStyles.cardRadius
            blurRadius: MenuBarPopupTrayStyles.shadowRadius
            drop: MenuBarPopupTrayStyles.shadowOffset
        }
    }
    // qmllint enable unqualified

    MenuBarPopupMaterial {
        anchors.fill: parent
        theme: root.theme
        radius: MenuBarPopupTrayStyles.cardRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: MenuBarPopupTrayStyles.cardRadius
        color: root.look.cardTint
        border.width: 1
        border.color: root.look.border
    }

    MouseArea {
        anchors.fill: parent
    }
}
