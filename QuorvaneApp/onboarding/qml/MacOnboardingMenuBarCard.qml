import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// A miniature of the user's desktop: the panel with the product mark in its tray, in the corner where the real tray
// icon is, an arrow that draws itself toward the mark a moment after the card appears, and where to find the app.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingDelayedReveal arrow
    required property MacOnboardingDesktopWallpaper wallpaper
    required property bool isTrayAtBottom
    required property bool isTrayAtLeft
    required property string caption
    readonly property bool isArrowShown: arrow.isRevealed

    Accessible.role: Accessible.Graphic
    Accessible.name: "Control Quorvane from the tray"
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
        isStripAtBottom: root.isTrayAtBottom
        source: root.wallpaper.pictureUrl
        pictureOpacity: hasPicture ? 1 : 0

        Behavior on pictureOpacity {
            NumberAnimation { duration: root.motion.wallpaper; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: strip
        x: -1
        y: root.isTrayAtBottom ? root.height - 30 : -1
        width: root.width + 2
        height: 31

        MenuBarLogoView {
            objectName: "menuBarMark"
            x: root.isTrayAtLeft ? 20 : parent.width - 20 - width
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
        x: (root.isTrayAtLeft ? 68 : root.width - 68) - width / 2
        y: (root.isTrayAtBottom ? root.height - 55 : 55) - height / 2
        // Drawn for a mark at the top right; mirrored toward the mark's corner.
        transform: Scale {
            origin.x: 38
            origin.y: 23
            xScale: root.isTrayAtLeft ? -1 : 1
            yScale: root.isTrayAtBottom ? -1 : 1
        }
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
        objectName: "menuBarCardCaption"
        x: root.isTrayAtLeft ? root.width - 16 - width : 16
        y: root.isTrayAtBottom ? 16 : root.height - 16 - height
        text: root.caption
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
