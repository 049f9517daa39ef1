import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// One line of the backup card: a symbol in an 18-point frame and one line of text, cut at the end when too long.
Row {
    id: root

    required property ViewTheme theme
    required property string symbol
    required property string text

    spacing: 9
    topPadding: 7
    bottomPadding: 7

    Item {
        width: 18
        height: label.implicitHeight

        SymbolImage {
            anchors.centerIn: parent
            symbol: root.symbol
            side: 14
            tint: root.theme.secondary
        }
    }

    Text {
        id: label
        width: root.width - 18 - root.spacing
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.theme.secondary
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
