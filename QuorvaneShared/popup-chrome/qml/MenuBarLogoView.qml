import QtQuick
import Quorvane.UiKit

// The brand mark: `markOnly` draws it in one colour; the status-item style follows the scheme and shows whether
// monitoring is on. It takes the space it is given.
MenuBarLogoItem {
    id: root

    required property ViewTheme theme

    isDark: theme.isDark
    Accessible.role: Accessible.Graphic
    Accessible.name: "Quorvane"
}
