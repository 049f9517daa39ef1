import QtQuick
import Quorvane.UiKit

// Sample screen: both switch sizes, on and off, and a disabled one.
Grid {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    columns: 3
    spacing: 16

    MacSwitch { objectName: "regularOn"; theme: root.theme; size: MacSwitchSizing.Regular; checked: true; text: "Chrome" }
    MacSwitch { objectName: "regularOff"; theme: root.theme; size: MacSwitchSizing.Regular; text: "Edge" }
    MacSwitch { theme: root.theme; size: MacSwitchSizing.Regular; checked: true; enabled: false; text: "Brave" }
    MacSwitch { objectName: "compactOn"; theme: root.theme; checked: true; text: "Launch at login" }
    MacSwitch { objectName: "compactOff"; theme: root.theme; text: "Pause monitoring" }
    MacSwitch { theme: root.theme; enabled: false; text: "Share usage" }
}
