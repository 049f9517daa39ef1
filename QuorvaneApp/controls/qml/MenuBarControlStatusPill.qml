import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Completed" on a filled capsule, or "Active" on a faint one.
Rectangle {
    id: root

    required property ViewTheme theme
    required property bool isCompleted
    required property string statusText
    required property string statusSymbol

    readonly property color foreground: isCompleted ? theme.windowBackground : theme.secondary
    readonly property real textBaseline: 4 + label.baselineOffset

    objectName: "statusPill"
    width: row.implicitWidth + 16
    height: row.implicitHeight + 8
    radius: height / 2
    color: isCompleted ? theme.primary : MenuBarControlsStyles.faded(theme.primary, 0.055)
    Accessible.role: Accessible.StaticText
    Accessible.name: statusText

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.statusSymbol.length > 0
            symbol: root.statusSymbol
            tint: root.foreground
            side: MenuBarControlsStyles.pillFontSize + 1
        }

        Text {
            id: label
            text: root.statusText
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarControlsStyles.pillFontSize
            font.weight: Font.Bold
            color: root.foreground
            Accessible.ignored: true
        }
    }
}
