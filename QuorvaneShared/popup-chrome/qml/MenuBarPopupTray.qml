import QtQuick
import Quorvane.UiKit

// The one container of the popup's trays: while presented, a card with the presenter's content rises from the
// bottom edge over a dimming scrim; a click on the scrim or in the margin around the card asks to close.
// Content given as contentComponent exists only while the tray shows: made as presenting starts, so the slide-in
// carries it from its first frame, and released once dismissing has faded out, so a popup with many trays holds the
// items of none it is not showing. Content given inline (the default property) lives as long as the tray.
Item {
    id: root

    required property ViewTheme theme
    property bool isPresented: false
    property int appearance: MenuBarPopupTrayAppearance.Adaptive
    // The popup's corner radius, so that the scrim keeps to the popup's shape.
    property real cornerRadius: 0
    // The content's theme: the popup's, or its dark variant on a dark tray.
    readonly property ViewTheme contentTheme: MenuBarPopupTrayStyles.contentTheme(theme, appearance)
    readonly property menuBarPopupTrayLook look: contentTheme.tray
    readonly property menuBarPopupTrayMotion motion: MenuBarPopupTrayStyles.motion(theme.reducesMotion)
    default property alias content: body.data
    property Component contentComponent: null
    // Presented, or still fading out after a dismissal.
    readonly property bool isShowing: isPresented || scrim.opacity > 0

    signal closeRequested

    visible: isShowing
    Accessible.role: Accessible.Dialog
    Accessible.ignored: !isPresented

    Rectangle {
        id: scrim
        objectName: "trayScrim"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.look.scrim
        opacity: root.isPresented ? 1 : 0
        Accessible.role: Accessible.Button
        Accessible.name: MenuBarPopupTrayStyles.closeName
        Accessible.onPressAction: root.closeRequested()

        Behavior on opacity {
            NumberAnimation {
                duration: root.isPresented ? root.motion.presentDuration : root.motion.dismissDuration
                easing: root.isPresented ? root.motion.presentCurve : root.motion.dismissCurve
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: root.isPresented
            onClicked: root.closeRequested()
        }
    }

    MenuBarPopupTrayCard {
        id: card
        objectName: "trayCard"
        x: MenuBarPopupTrayStyles.cardMargin
        width: parent.width - 2 * MenuBarPopupTrayStyles.cardMargin
        height: body.childrenRect.height + 2 * MenuBarPopupTrayStyles.cardPadding
        theme: root.contentTheme
        look: root.look
        opacity: root.isPresented ? 1 : 0
        // Off-screen below the bottom edge while hidden, when the card slides.
        readonly property real restingY: root.height - height - MenuBarPopupTrayStyles.cardMargin
        y: root.isPresented || !root.motion.cardSlides ? restingY : root.height

        Behavior on opacity {
            NumberAnimation {
                duration: root.isPresented ? root.motion.presentDuration : root.motion.dismissDuration
                easing: root.isPresented ? root.motion.presentCurve : root.motion.dismissCurve
            }
        }
        Behavior on y {
            enabled: root.motion.cardSlides
            NumberAnimation {
                duration: root.isPresented ? root.motion.presentDuration : root.motion.dismissDuration
                easing: root.isPresented ? root.motion.presentCurve : root.motion.dismissCurve
            }
        }

        Item {
            id: body
            x: MenuBarPopupTrayStyles.cardPadding
            y: MenuBarPopupTrayStyles.cardPadding
            width: card.width - 2 * MenuBarPopupTrayStyles.cardPadding
            height: childrenRect.height

            Loader {
                id: contentLoader
                width: parent.width
                active: root.isShowing && root.contentComponent !== null
                sourceComponent: root.contentComponent
            }
        }
    }
}
