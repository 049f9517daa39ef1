import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// A miniature of the user's desktop: the menu bar with the product mark at its right end, an arrow that draws
// itself toward the mark a moment after the card appears, and where to find the app.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingDelayedReveal arrow
    required property MacOnboardingDesktopWallpaper wallpaper
    readonly property bool isArrowShown: arrow.isRevealed

    Accessible.role: Accessible.Graphic
    Accessible.name: "Control Quorvane from the menu bar"
    Component.onCompleted: {
        wallpaper.load()
        arrow.appear()
    }
    Component.onDestruction: arrow.disappear()

    MacOnboardingWallpaperItem {
        objectName: "wallpaper"
        anchors.fill: parent
        radius: 20
        stripHeight: 30
        source: root.wallpaper.pictureUrl
        pictureOpacity: hasPicture ? 1 : 0

        Behavior on pictureOpacity {
            NumberAnimation { duration: root.motion.wallpaper; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: strip
        x: -1
        y: -1
        width: root.width + 2
        height: 31

        SymbolImage {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            symbol: "apple.logo"
            side: 14
            tint: Qt.rgba(1, 1, 1, 0.94)
        }
        MenuBarLogoView {
            objectName: "menuBarMark"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 19
            theme: root.theme
            style: MenuBarLogoItem.MarkOnly
            color: Qt.rgba(1, 1, 1, 0.94)
        }
    }

    MacOnboardingDoodleArrow {
        objectName: "doodleArrow"
        x: root.width - 68 - width / 2
        y: 55 - height / 2
        width: 76
        height: 46
        color: Qt.rgba(1, 1, 1, 0.9)
        lineWidth: 2
        trimEnd: root.isArrowShown ? 1 : 0
        opacity: root.isArrowShown ? 1 : 0

        Behavior on trimEnd {
            NumberAnimation { duration: root.arrow.animates ? root.motion.arrow : 0; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            NumberAnimation { duration: root.arrow.animates ? root.motion.arrow : 0; easing.type: Easing.InOutQuad }
        }
    }

    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: "Find us in the menu bar"
        font.family: root.theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.94)
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: root.look.tileBorder
    }
}
