import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit

// A challenge tray's header: the symbol on its disc, the title (wrapping as needed) and the close button.
RowLayout {
    id: root

    required property ViewTheme theme
    required property string title
    required property string symbol
    required property string closeName
    required property color iconTint
    required property color discFill
    required property color discRing
    property int iconSize: MenuBarPopupTrayStyles.iconSize
    property int glyphSize: MenuBarPopupTrayStyles.iconGlyphSize
    property int titleTrailingMargin: MenuBarPopupTrayStyles.titleTrailingMargin
    // A short title keeps to one line, narrowing its font a little where the desktop's font runs wide.
    property bool titleFitsOneLine: false

    signal closeRequested

    spacing: MenuBarPopupTrayStyles.headerSpacing

    Rectangle {
        implicitWidth: root.iconSize
        implicitHeight: root.iconSize
        Layout.alignment: Qt.AlignVCenter
        radius: width / 2
        color: root.discFill
        border.width: 1
        border.color: root.discRing

        SymbolImage {
            anchors.centerIn: parent
            symbol: root.symbol
            side: root.glyphSize
            tint: root.iconTint
        }
    }

    Text {
        objectName: "trayTitle"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        Layout.rightMargin: root.titleTrailingMargin
        text: root.title
        wrapMode: root.titleFitsOneLine ? Text.NoWrap : Text.WordWrap
        fontSizeMode: root.titleFitsOneLine ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: MenuBarPopupTrayStyles.titleSize - 4
        color: root.theme.primary
        font.family: root.theme.fontFamily
        font.pixelSize: MenuBarPopupTrayStyles.titleSize
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    AbstractButton {
        objectName: "trayClose"
        implicitWidth: MenuBarPopupTrayStyles.closeSize
        implicitHeight: MenuBarPopupTrayStyles.closeSize
        Layout.alignment: Qt.AlignVCenter
        focusPolicy: Qt.NoFocus
        opacity: down ? PopupButtonStyles.pressedPlainOpacity : 1
        Accessible.role: Accessible.Button
        Accessible.name: root.closeName
        Accessible.onPressAction: root.closeRequested()
        onClicked: root.closeRequested()

        background: Rectangle {
            radius: width / 2
            color: root.discFill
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
