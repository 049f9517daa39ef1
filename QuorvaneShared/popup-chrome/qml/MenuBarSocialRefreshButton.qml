import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The social page's refresh button: an arrow, a spinner while refreshing, a check mark once done.
PopupChromeButton {
    id: root

    property int refreshState: MenuBarSocialRefresh.Idle
    readonly property menuBarSocialRefreshLook refreshLook: PopupHeaderStyles.refresh(refreshState)

    labelSize: PopupHeaderStyles.refreshButtonSize
    symbol: ""
    enabled: refreshLook.isEnabled
    Accessible.name: PopupHeaderStyles.refreshName

    SymbolImage {
        anchors.centerIn: parent
        symbol: "arrow.clockwise"
        side: PopupHeaderStyles.refreshSymbolSize
        tint: root.look.foreground
        opacity: root.refreshLook.arrowOpacity
        scale: root.refreshLook.arrowScale
        Behavior on opacity { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 24
        height: 24
        running: root.refreshState === MenuBarSocialRefresh.Refreshing
        opacity: root.refreshLook.spinnerOpacity
        scale: root.refreshLook.spinnerScale
        Behavior on opacity { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
    }

    SymbolImage {
        anchors.centerIn: parent
        symbol: "checkmark.circle"
        side: PopupHeaderStyles.refreshSymbolSize
        tint: root.look.foreground
        opacity: root.refreshLook.checkOpacity
        scale: root.refreshLook.checkScale
        Behavior on opacity { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: root.theme.motion.refresh; easing.type: Easing.OutCubic } }
    }
}
