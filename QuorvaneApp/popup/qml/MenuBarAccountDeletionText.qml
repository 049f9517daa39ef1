import QtQuick
import Quorvane.UiKit

// A paragraph of the account deletion tray: 13-point medium text that wraps onto as many lines as it needs.
Text {
    required property ViewTheme theme

    wrapMode: Text.WordWrap
    font.family: theme.fontFamily
    font.pixelSize: 13
    font.weight: Font.Medium
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
