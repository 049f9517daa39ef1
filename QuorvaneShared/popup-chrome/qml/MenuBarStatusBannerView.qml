import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The toast: a capsule with a check mark and the message, Undo when offered, and the countdown bar draining along
// its bottom edge. A toast without Undo lets every click through; one with Undo takes clicks on its whole capsule.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarStatusBanner banner
    readonly property int verticalPadding: MenuBarStatusBannerStyles.verticalPadding(banner.showsUndo)

    signal undoRequested

    implicitWidth: row.implicitWidth + 2 * MenuBarStatusBannerStyles.horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.message

    Rectangle {
        y: 2
        width: parent.width
        height: parent.height
        radius: height / 2
        color: MenuBarStatusBannerStyles.capsuleShadow(root.theme.isDark)
    }

    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: height / 2
        color: root.theme.windowBackground
        border.width: 0.5
        border.color: root.theme.materialEdge
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.banner.showsUndo
    }

    Row {
        id: row
        x: MenuBarStatusBannerStyles.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: MenuBarStatusBannerStyles.itemSpacing

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: MenuBarStatusBannerStyles.checkSymbol
                side: MenuBarStatusBannerStyles.symbolSize
                tint: root.theme.primary
            }

            Text {
                objectName: "toastMessage"
                anchors.verticalCenter: parent.verticalCenter
                text: root.banner.message
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarStatusBannerStyles.fontSize
                font.weight: Font.Bold
            }
        }

        AbstractButton {
            id: undo
            objectName: MenuBarStatusBannerStyles.undoIdentifier
            visible: root.banner.showsUndo
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            padding: 0
            text: MenuBarStatusBannerStyles.undoTitle
            implicitWidth: implicitContentWidth
            implicitHeight: Math.max(MenuBarStatusBannerStyles.undoMinimumHeight, implicitContentHeight)
            opacity: down ? PopupButtonStyles.pressedPlainOpacity : 1
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: root.undoRequested()
            onClicked: root.undoRequested()

            contentItem: Text {
                text: undo.text
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarStatusBannerStyles.fontSize
                font.weight: Font.Bold
                font.underline: true
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    MenuBarStatusBannerCountdown {
        id: countdown
        clock: root.clock
        banner: root.banner
        isActive: root.visible && root.Window.window !== null && root.Window.window.visible
    }

    // The track and the draining fill: strips along the bottom edge cut from the capsule's own shape, so their ends
    // follow its rounded ends.
    Item {
        objectName: "countdownTrack"
        visible: root.banner.hasCountdown
        anchors.bottom: parent.bottom
        width: parent.width
        height: MenuBarStatusBannerStyles.barHeight
        clip: true
        Accessible.ignored: true

        Rectangle {
            y: parent.height - capsule.height
            width: capsule.width
            height: capsule.height
            radius: capsule.radius
            color: root.theme.primary
            opacity: MenuBarStatusBannerStyles.trackOpacity
        }
    }

    Item {
        objectName: "countdownFill"
        visible: root.banner.hasCountdown
        anchors.bottom: parent.bottom
        width: parent.width * countdown.progress
        height: MenuBarStatusBannerStyles.barHeight
        clip: true
        Accessible.ignored: true

        Rectangle {
            y: parent.height - capsule.height
            width: capsule.width
            height: capsule.height
            radius: capsule.radius
            color: root.theme.primary
            opacity: MenuBarStatusBannerStyles.barOpacity
        }
    }
}
