import QtQuick
import Quorvane.UiKit

// Sample screen: the hold-to-confirm buttons of the composer and of the account deletion.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    spacing: 16

    MenuBarHoldProgressAction {
        objectName: "deleteControl"
        width: 300
        theme: root.theme
        clock: root.clock
        title: "Delete control"
        holdTitle: "Hold to delete"
        holdDuration: 3
    }

    MenuBarHoldProgressAction {
        objectName: "deleteAccount"
        width: 300
        theme: root.theme
        clock: root.clock
        title: "Delete account"
        holdTitle: "Hold to delete account"
        holdDuration: 10
        buttonHeight: 48
    }
}
