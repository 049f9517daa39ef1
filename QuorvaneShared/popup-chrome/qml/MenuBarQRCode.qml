import QtQuick
import Quorvane.UiKit

// A text, normally a link, as a QR code that scales to its frame with hard module edges; the QR symbol when the
// text cannot be encoded.
Item {
    id: root

    required property ViewTheme theme
    property string value
    property string accessibleLabel
    readonly property bool showsCode: MenuBarQRCodes.canEncode(value)

    Accessible.role: Accessible.Graphic
    Accessible.name: MenuBarQRCodes.accessibleName(value, accessibleLabel)

    Image {
        anchors.fill: parent
        visible: root.showsCode
        source: MenuBarQRCodes.source(root.value)
        fillMode: Image.PreserveAspectFit
        smooth: false
        cache: false
        mipmap: false
        Accessible.ignored: true
    }

    SymbolImage {
        anchors.centerIn: parent
        visible: !root.showsCode
        symbol: "qrcode"
        side: MenuBarQRCodes.fallbackSymbolSize
        tint: root.theme.secondary
    }
}
