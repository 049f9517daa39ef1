import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit

// An explainer tray's header: the symbol on its disc, the title (wrapping as needed) and the close button at the
// trailing edge.
RowLayout {
    id: root

    required property ViewTheme theme
    required property menuBarPopupExplainer explainer
    readonly property menuBarPopupExplainerIconLook iconLook: MenuBarPopupTrayStyles.explainerIcon(explainer,
        theme.isDark)

    signal closeRequested

    spacing: MenuBarPopupTrayStyles.headerSpacing

    Rectangle {
        objectName: "explainerIcon"
        implicitWidth: MenuBarPopupTrayStyles.iconSize
        implicitHeight: MenuBarPopupTrayStyles.iconSize
        Layout.alignment: Qt.AlignVCenter
        radius: width / 2
        color: root.iconLook.fill

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: root.iconLook.ring
        }

        SymbolImage {
            anchors.centerIn: parent
            symbol: root.explainer.systemImage
            side: MenuBarPopupTrayStyles.iconGlyphSize
            tint: root.iconLook.glyph
        }
    }

    Text {
        objectName: "explainerTitle"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        Layout.rightMargin: MenuBarPopupTrayStyles.titleTrailingMargin
        text: root.explainer.title
        wrapMode: Text.WordWrap
        color: root.theme.primary
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarPopupTrayStyles.titleSize
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    AbstractButton {
        id: close
        objectName: "explainerClose"
        implicitWidth: MenuBarPopupTrayStyles.closeSize
        implicitHeight: MenuBarPopupTrayStyles.closeSize
        Layout.alignment: Qt.AlignVCenter
        focusPolicy: Qt.NoFocus
        opacity: down ? PopupButtonStyles.pressedPlainOpacity : 1
        Accessible.role: Accessible.Button
        Accessible.name: MenuBarPopupTrayStyles.closeName
        Accessible.onPressAction: root.closeRequested()
        onClicked: root.closeRequested()

        background: Rectangle {
            radius: width / 2
            color: root.theme.tray.closeFill
        }

        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                symbol: MenuBarPopupTrayStyles.closeSymbol
                side: MenuBarPopupTrayStyles.closeGlyphSize
                tint: root.theme.primary
            }
        }
    }
}
