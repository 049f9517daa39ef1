import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// "Quit Quorvane…" with its power symbol and shortcut, across the section's width.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property SettingsHardenedQuittingModel viewModel

    objectName: "quitButton"
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus
    text: viewModel.quitTitle
    Accessible.role: Accessible.Button
    Accessible.name: viewModel.quitTitle
    Accessible.description: viewModel.summary
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    contentItem: Item {
        implicitHeight: MenuBarControlsStyles.settingsFontSize + 5

        SymbolImage {
            x: (18 - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.viewModel.quitSymbol
            tint: root.theme.primary
            side: MenuBarControlsStyles.settingsFontSize + 2
        }

        Text {
            x: 28
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.quitTitle
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.settingsFontSize
            color: root.theme.primary
        }

        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.quitShortcut
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.settingsFontSize
            color: root.theme.secondary
        }
    }

    background: Rectangle {
        color: root.down ? MenuBarControlsStyles.faded(root.theme.primary, 0.08) : "transparent"
        radius: 6
        border.width: root.visualFocus ? 1 : 0
        border.color: MenuBarControlsStyles.faded(root.theme.primary, 0.4)
    }
}
