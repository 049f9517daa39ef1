import QtQuick
import Quorvane.UiKit

// Lays the popup's toast over its content: the blur band along the top edge and the toast centred under it. On
// arrival the band leads and the toast follows; on departure the toast goes first.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarStatusBannerPresenter presenter
    // The content the overlay lies on, at the same origin; the overlay must not be inside it.
    required property Item blurSource
    readonly property menuBarStatusBannerMotion motion: MenuBarStatusBannerStyles.motion(theme.reducesMotion)

    MenuBarToastVariableBlur {
        id: band
        objectName: "toastBlurBand"
        readonly property bool isShown: MenuBarStatusBannerStyles.showsBlurBand(root.presenter.isBannerShown,
            root.theme.reducesTransparency)

        width: parent.width
        height: MenuBarStatusBannerStyles.bandHeight
        blurSource: root.blurSource
        opacity: isShown ? 1 : 0
        visible: opacity > 0

        Connections {
            target: root.presenter
            // A new toast usually follows a change of the content under the band.
            function onBannerChanged() { band.capture() }
        }

        Behavior on opacity {
            enabled: root.presenter.isChangeAnimated

            SequentialAnimation {
                PauseAnimation { duration: band.isShown ? 0 : root.motion.delay }
                NumberAnimation {
                    duration: band.isShown ? root.motion.appearDuration : root.motion.disappearDuration
                    easing: root.motion.curve
                }
            }
        }
    }

    MenuBarStatusBannerView {
        id: toast
        objectName: MenuBarStatusBannerStyles.toastIdentifier
        readonly property bool isShown: root.presenter.isBannerShown

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 2 * MenuBarStatusBannerStyles.sideMargin)
        y: MenuBarStatusBannerStyles.topMargin - (isShown ? 0 : root.motion.toastOffset)
        z: 4
        theme: root.theme
        clock: root.clock
        banner: root.presenter.shownBanner
        opacity: isShown ? 1 : 0
        visible: opacity > 0
        onUndoRequested: root.presenter.undoPendingControlDeletion()

        Behavior on opacity {
            enabled: root.presenter.isChangeAnimated

            SequentialAnimation {
                PauseAnimation { duration: toast.isShown ? root.motion.delay : 0 }
                NumberAnimation {
                    duration: toast.isShown ? root.motion.appearDuration : root.motion.disappearDuration
                    easing: root.motion.curve
                }
            }
        }
        Behavior on y {
            enabled: root.presenter.isChangeAnimated

            SequentialAnimation {
                PauseAnimation { duration: toast.isShown ? root.motion.delay : 0 }
                NumberAnimation {
                    duration: toast.isShown ? root.motion.appearDuration : root.motion.disappearDuration
                    easing: root.motion.curve
                }
            }
        }
    }
}
