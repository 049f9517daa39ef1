import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// A full-width action button of the controls pages: its symbol beside its title, filled when primary.
AbstractButton {
    id: root

    required property ViewTheme theme
    property bool isPrimary: true
    property string symbol
    readonly property popupActionButtonLook look: theme.actionButton
    readonly property color foreground: isPrimary ? look.primaryText : look.secondaryText
    readonly property color fill: isPrimary ? look.primaryFill : look.secondaryFill

    focusPolicy: Qt.NoFocus
    implicitHeight: MenuBarControlsStyles.floatingButtonHeight
    opacity: enabled ? 1 : PopupButtonStyles.disabledOpacity
    scale: down ? PopupButtonStyles.pressedScale : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol.length > 0
                symbol: root.symbol
                tint: root.foreground
                side: 16
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: root.foreground
            }
        }
    }

    background: Rectangle {
        radius: height / 2
        color: root.down ? PopupButtonStyles.pressedFill(root.fill) : root.fill
        border.width: 1
        border.color: root.isPrimary ? root.look.primaryOutline : root.look.secondaryOutline
    }
}
