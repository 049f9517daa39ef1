import QtQuick
import Quorvane.UiKit

// A centred line of the live-state card in the secondary colour, wrapping as it needs.
Text {
    required property ViewTheme theme
    property int pixelSize: 14

    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    color: theme.secondary
    font.family: theme.fontFamily
    font.pixelSize: pixelSize
    font.weight: Font.Medium
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
