import QtQuick
import Quorvane.UiKit

// The capsule that names the current page. A new title slides in from the side of the navigation while the old
// one slides out; the capsule itself shows at once and its content fades in the first time.
Rectangle {
    id: root

    required property ViewTheme theme
    property string title
    property string systemImage
    property string trailingSystemImage
    property int transitionDirection: PopupNavigationDirection.None
    readonly property string identity: PopupHeaderStyles.titleIdentity(systemImage, title, trailingSystemImage)
    readonly property popupTitlePillLook look: theme.titlePill
    readonly property popupTitleTransition transition: PopupHeaderStyles.titleTransition(transitionDirection,
        theme.reducesMotion)

    implicitWidth: Math.max(current.implicitWidth, leaving.visible ? leaving.implicitWidth : 0)
        + 2 * PopupHeaderStyles.pillHorizontalPadding
    implicitHeight: current.implicitHeight + 2 * PopupHeaderStyles.pillVerticalPadding
    radius: height / 2
    color: look.fill
    border.width: 1
    border.color: look.outline
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    onIdentityChanged: {
        leaving.systemImage = shown.systemImage
        leaving.title = shown.title
        leaving.trailingSystemImage = shown.trailingSystemImage
        shown.systemImage = systemImage
        shown.title = title
        shown.trailingSystemImage = trailingSystemImage
        swap.restart()
    }

    QtObject {
        id: shown
        property string systemImage: root.systemImage
        property string title: root.title
        property string trailingSystemImage: root.trailingSystemImage
    }

    Item {
        id: stack
        anchors.fill: parent
        opacity: 0
        Component.onCompleted: opacity = 1

        Behavior on opacity {
            NumberAnimation { duration: root.theme.motion.title; easing.type: Easing.OutCubic }
        }

        PopupTitlePillRow {
            id: leaving
            theme: root.theme
            anchors.centerIn: parent
            visible: false
            Accessible.ignored: true
        }

        PopupTitlePillRow {
            id: current
            theme: root.theme
            anchors.centerIn: parent
            systemImage: shown.systemImage
            title: shown.title
            trailingSystemImage: shown.trailingSystemImage
            Accessible.ignored: true
        }
    }

    ParallelAnimation {
        id: swap
        PropertyAction { target: leaving; property: "visible"; value: true }
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: root.theme.motion.title; easing.type: Easing.OutCubic }
        NumberAnimation { target: leaving; property: "anchors.horizontalCenterOffset"; from: 0; to: root.transition.leaveOffset; duration: root.theme.motion.title; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: root.theme.motion.title; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "anchors.horizontalCenterOffset"; from: root.transition.enterOffset; to: 0; duration: root.theme.motion.title; easing.type: Easing.OutCubic }
        onFinished: leaving.visible = false
    }
}
