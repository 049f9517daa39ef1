import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The controls page without a control: a card that invites the user to create the first one.
PopupCard {
    id: root

    required property MenuBarControlsListViewModel viewModel

    signal create

    cornerRadius: MenuBarControlsStyles.listCardRadius

    Column {
        id: column
        width: parent.width
        topPadding: 12
        bottomPadding: 12
        spacing: 16

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 320)
            spacing: 7

            Text {
                objectName: "emptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.emptyTitle
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarControlsStyles.titleFontSize
                font.weight: Font.DemiBold
                color: root.theme.primary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.viewModel.emptyText
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarControlsStyles.emptyTextSize
                font.weight: Font.Medium
                color: root.theme.secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        MenuBarControlsSymbolButton {
            objectName: "newControl"
            width: parent.width
            implicitHeight: 36
            theme: root.theme
            text: root.viewModel.newControlTitle
            symbol: root.viewModel.newControlSymbol
            onClicked: root.create()
        }
    }
}
