import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit

// The drop-down panel of a popover menu, below its button and inside the popup's window.
Popup {
    id: root

    required property ViewTheme theme
    property list<menuBarNativeMenuItem> rows
    property real contentWidthHint: 176
    property real contentHeightHint: 48
    property int rowHeight: 34
    property int listPadding: 6

    signal rowChosen(int index)

    padding: 0
    topPadding: listPadding
    bottomPadding: listPadding
    // Escape reaches a popup only while it holds the keyboard focus.
    focus: true
    // The menu's own width, grown to its longest row: a row's title is never cut in the desktop's font.
    width: Math.max(contentWidthHint, implicitContentWidth)
    height: contentHeightHint
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // Kept inside the window, so a wide menu under a button near the edge moves in rather than being cut.
    margins: 8

    background: Rectangle {
        radius: 10
        color: root.theme.chromeButton.tooltipFill
        border.width: 0.5
        border.color: root.theme.materialEdge

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: parent.radius
            color: "black"
            opacity: 0.12
        }
    }

    contentItem: ColumnLayout {
        objectName: "nativeMenuRows"
        spacing: 0

        Repeater {
            model: root.rows

            // A row fills the 36 points the popover gives each one, one more for the divider above it.
            delegate: MenuBarNativeMenuRow {
                required property int index
                required property menuBarNativeMenuItem modelData
                Layout.fillWidth: true
                item: modelData
                showsDivider: index > 0
                // The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is
                // created in this file's context; the pragma that settles it arrived only with Qt 6.5.
                // qmllint disable unqualified
                theme: root.theme
                rowHeight: root.rowHeight + 2
                onClicked: root.rowChosen(index)
                // qmllint enable unqualified
            }
        }
    }
}
