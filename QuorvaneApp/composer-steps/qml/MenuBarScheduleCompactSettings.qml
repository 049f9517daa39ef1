import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// Up to three rows, "Ends", "Days" and "Hours": each shows its value and opens a menu of choices.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlScheduleSetup setup
    required property PopupExternalInteractions interaction
    readonly property color ink: theme.ink

    spacing: 8

    Repeater {
        model: root.setup.rows

        Item {
            id: row
            required property menuBarScheduleCompactRow modelData
            width: root.width
            height: Math.max(40, menuButton.implicitHeight)

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(44, parent.width - menuButton.width - 12)
                text: row.modelData.title
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.ink
            }

            MenuBarNativeMenuButton {
                id: menuButton
                objectName: "scheduleRow_" + row.modelData.id
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                interaction: root.interaction
                items: row.modelData.items
                menuWidth: 176
                implicitHeight: Math.max(40, valueRow.implicitHeight)
                implicitWidth: valueRow.implicitWidth
                focusPolicy: Qt.StrongFocus
                Accessible.name: row.modelData.title
                Accessible.description: row.modelData.value
                onItemChosen: id => root.setup.chooseItem(row.modelData.id, id)

                contentItem: Row { // qmllint disable deferred-property-id
                    id: valueRow
                    spacing: 5
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.value
                        font.family: root.theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: root.ink
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.up.chevron.down"
                        side: 10
                        tint: root.ink
                    }
                }
            }
        }
    }
}
