import QtQuick
import Quorvane.UiKit

// A site's favicon as a small rounded tile. The site's initial shows until the icon arrives; the icon is drawn on an
// opaque square with the tile's corners and covers it; a site without an icon keeps its letter.
Rectangle {
    id: root

    required property ViewTheme theme
    required property string domain
    required property string displayName
    property real size: 16
    readonly property siteFaviconTileLook look: SiteFaviconLooks.tile(domain, displayName, size, theme.isDark)

    implicitWidth: size
    implicitHeight: size
    radius: look.cornerRadius
    color: look.fill
    Accessible.role: Accessible.Graphic
    Accessible.name: displayName

    Text {
        anchors.centerIn: parent
        text: root.look.letter
        color: root.look.letterColor
        font.family: root.theme.fontFamily
        font.pixelSize: Math.max(1, root.look.letterPixelSize)
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }

    Image {
        objectName: "siteFaviconImage"
        anchors.fill: parent
        source: root.look.source
        // The app's favicon service keeps the icons; a second cache here would hold on to a failed answer.
        cache: false
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        sourceSize.width: 64
        sourceSize.height: 64
    }

    // The outline sits over the icon, inside the tile's edge.
    Rectangle {
        anchors.fill: parent
        radius: root.look.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: root.look.outline
    }
}
