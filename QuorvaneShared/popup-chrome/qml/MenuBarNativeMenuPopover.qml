import QtQuick
import QtQuick.Controls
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
    // Escape reaches a popup only while it holds the keyboard focus.
    focus: true
    width: contentWidthHint
    height: contentHeightHint
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // Kept inside the window, so a wide menu under a button near the edge moves in rather than being cut.
    margins: 8

    background: Rectangle {
        radius: 10
        color: PopupButtonStyles.chrome(root.theme.isDark).tooltipFill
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

    contentItem: Column {
        topPadding: root.listPadding
        bottomPadding: root.listPadding

        Repeater {
            model: root.rows

            delegate: Column {
                id: entry
                required property int index
                required property menuBarNativeMenuItem modelData
                width: root.width

                Rectangle {
                    visible: entry.index > 0
                    width: parent.width
                    height: 1
                    color: root.theme.materialEdge
                }

                MenuBarNativeMenuRow {
                    width: parent.width
                    theme: root.theme
                    item: entry.modelData
                    rowHeight: root.rowHeight + 2
                    onClicked: root.rowChosen(entry.index)
                }
            }
        }
    }
}
