import QtQuick
import Quorvane.UiKit

// The content of a title pill: optional leading symbol, title, optional trailing symbol.
Row {
    id: root

    required property ViewTheme theme
    property string systemImage
    property string title
    property string trailingSystemImage
    readonly property popupTitlePillLook look: theme.titlePill

    spacing: PopupHeaderStyles.pillSpacing

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.systemImage.length > 0
        symbol: root.systemImage
        side: PopupHeaderStyles.pillSymbolSize + 1
        tint: root.look.content
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font.family: root.theme.fontFamily
        font.pixelSize: PopupHeaderStyles.pillTitleSize
        font.weight: Font.DemiBold
        color: root.look.content
    }

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.trailingSystemImage.length > 0
        symbol: root.trailingSystemImage
        side: PopupHeaderStyles.pillSymbolSize + 1
        tint: root.look.content
    }
}
