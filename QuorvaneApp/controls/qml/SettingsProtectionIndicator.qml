import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The lock beside a setting that hardened quitting guards: open while every protecting control is authorised.
Item {
    id: root

    required property ViewTheme theme
    required property SettingsHardenedQuittingModel viewModel

    implicitWidth: MenuBarControlsStyles.indicatorSize + 2
    implicitHeight: MenuBarControlsStyles.indicatorSize + 2
    visible: viewModel.isProtected
    Accessible.role: Accessible.Indicator
    Accessible.name: viewModel.summary

    SymbolImage {
        anchors.centerIn: parent
        symbol: root.viewModel.indicatorSymbol
        tint: root.theme.primary
        side: MenuBarControlsStyles.indicatorSize
    }

    HoverHandler {
        id: hover
    }

    PopupChromeTooltip {
        y: parent.height + 4
        theme: root.theme
        title: root.viewModel.summary
        shown: hover.hovered
    }
}
