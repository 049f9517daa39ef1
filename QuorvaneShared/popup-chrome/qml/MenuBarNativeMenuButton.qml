import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// A button that opens a popover menu of rows below itself. While the menu is open it holds the popup panel open.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property PopupExternalInteractions interaction
    property list<menuBarNativeMenuItem> items
    property real menuWidth: 176
    property bool hasDirectAction: false
    readonly property alias menu: menu

    signal itemChosen(string id)
    signal directAction

    focusPolicy: Qt.NoFocus
    padding: 0
    onClicked: menu.toggle()
    Accessible.role: Accessible.ButtonMenu
    Accessible.onPressAction: menu.toggle()

    MenuBarNativeMenu {
        id: menu
        interaction: root.interaction
        items: root.items
        width: root.menuWidth
        hasDirectAction: root.hasDirectAction
        onItemChosen: id => root.itemChosen(id)
        onDirectActionTriggered: root.directAction()
    }

    Connections {
        target: menu
        function onOpenChanged() {
            if (menu.isOpen)
                popover.open()
            else
                popover.close()
        }
    }

    MenuBarNativeMenuPopover {
        id: popover
        theme: root.theme
        y: root.height + 4
        x: (root.width - width) / 2
        rows: menu.openItems
        contentWidthHint: menu.openWidth
        contentHeightHint: menu.openHeight
        rowHeight: menu.rowHeight
        listPadding: menu.verticalPadding
        onClosed: menu.popoverClosed()
        onRowChosen: index => menu.select(index)
    }

    Component.onDestruction: menu.disappear()
}
