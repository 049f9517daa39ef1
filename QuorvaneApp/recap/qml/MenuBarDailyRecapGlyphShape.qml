import QtQuick
import QtQuick.Shapes
import Quorvane.Recap

// One of the recap's symbols, drawn from its path in one colour and `side` points square.
Shape {
    id: root

    property int glyph: MenuBarDailyRecapGlyphs.Blank
    property color tint: "white"
    property real side: 16
    readonly property bool isStroked: MenuBarDailyRecapGlyphs.isStroked(glyph)
    readonly property real unit: side / MenuBarDailyRecapStyles.glyphBox

    implicitWidth: side
    implicitHeight: side
    Accessible.ignored: true

    ShapePath {
        scale: Qt.size(root.unit, root.unit)
        fillColor: root.isStroked ? "transparent" : root.tint
        strokeColor: root.isStroked ? root.tint : "transparent"
        strokeWidth: root.isStroked ? MenuBarDailyRecapGlyphs.strokeWidth(root.glyph) * root.unit : 0
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin

        PathSvg { path: MenuBarDailyRecapGlyphs.path(root.glyph) }
    }
}
