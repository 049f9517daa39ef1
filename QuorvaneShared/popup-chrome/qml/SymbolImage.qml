import QtQuick
import Quorvane.UiKit

// A product symbol drawn with the desktop's icon theme in one colour.
Image {
    id: root

    property string symbol
    property color tint: "black"
    property real side: 16

    width: side
    height: side
    sourceSize.width: Math.ceil(side * 2)
    sourceSize.height: Math.ceil(side * 2)
    source: symbol.length > 0 ? ViewSymbols.source(symbol, tint) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    // Rendered per colour and size on request; the engine's shared pixmap cache would outlive the views.
    cache: false
    Accessible.ignored: true
}
