import QtQuick
import Quorvane.UiKit

// The menu of a control's actions: an ellipsis icon button among the chrome, or a filled circle with a symbol
// (`primarySymbol`) where it must stand out.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    // Empty for the chrome face.
    property string primarySymbol
    property alias allowsEditing: actions.allowsEditing
    property alias canAddTargets: actions.canAddTargets
    property alias canRestart: actions.canRestart
    property alias restartTitle: actions.restartTitle
    property alias canDelete: actions.canDelete
    readonly property alias menu: button.menu

    signal editChosen
    signal addTargetsChosen
    signal restartChosen
    signal deleteChosen

    implicitWidth: 40
    implicitHeight: 40

    MenuBarNativeActionMenu {
        id: actions
        onEditChosen: root.editChosen()
        onAddTargetsChosen: root.addTargetsChosen()
        onRestartChosen: root.restartChosen()
        onDeleteChosen: root.deleteChosen()
    }

    MenuBarNativeMenuButton {
        id: button
        anchors.fill: parent
        theme: root.theme
        interaction: root.interaction
        items: actions.items
        menuWidth: actions.width
        onItemChosen: id => actions.choose(id)
        Accessible.name: actions.accessibleName(root.primarySymbol.length > 0)

        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                visible: root.primarySymbol.length > 0
                radius: width / 2
                color: root.theme.primary

                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.primarySymbol
                    side: 17
                    tint: root.theme.windowBackground
                }
            }

            PopupChromeButton {
                anchors.fill: parent
                visible: root.primarySymbol.length === 0
                theme: root.theme
                clock: root.clock
                symbol: "ellipsis"
                onClicked: button.clicked()
            }
        }
    }
}
