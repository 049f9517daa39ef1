import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// What the override requires now: a card for an authorised or unavailable control, an inline line for a wait
// or a No Way Out lock.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarControlProtectionTrayModel viewModel

    readonly property real padding: viewModel.isDetailCard ? MenuBarControlsStyles.cardPadding : 0
    readonly property real sidePadding: viewModel.isDetailCard ? MenuBarControlsStyles.cardPadding
                                                               : MenuBarControlsStyles.inlinePadding

    implicitHeight: Math.max(detail.implicitHeight, symbol.height) + 2 * padding
    Accessible.role: Accessible.StaticText
    Accessible.name: viewModel.detailAccessibleText

    Rectangle {
        anchors.fill: parent
        visible: root.viewModel.isDetailCard
        radius: MenuBarControlsStyles.cardRadius
        color: root.theme.controls.cardFill
    }

    SymbolImage {
        id: symbol
        x: root.sidePadding
        y: root.padding + 1
        symbol: root.viewModel.detailSymbol
        tint: root.theme.primary
        side: MenuBarControlsStyles.calloutSize + 4
    }

    Text {
        id: detail
        objectName: "protectionDetail"
        x: symbol.x + symbol.width + 8
        y: root.padding
        width: root.width - x - root.sidePadding
        text: root.viewModel.detailText
        textFormat: Text.StyledText
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarControlsStyles.calloutSize
        color: root.theme.secondary
        Accessible.ignored: true
    }
}
