import QtQuick
import Quorvane.UiKit

// The account check splash: the animated mark centred in the space it is given.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    signal animationComplete

    Accessible.role: Accessible.Animation
    Accessible.name: "Checking account"

    MenuBarLaunchLogoView {
        anchors.centerIn: parent
        theme: root.theme
        clock: root.clock
        onAnimationComplete: root.animationComplete()
    }
}
