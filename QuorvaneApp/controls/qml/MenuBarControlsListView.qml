import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The controls page: a card per control, completed ones first, or the invitation to create the first control.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarControlsListViewModel viewModel
    required property PopupExternalInteractions interaction

    signal openDetails(string controlId)
    signal restart(string controlId)
    signal create

    implicitHeight: content.implicitHeight

    Column {
        id: content
        width: parent.width
        spacing: MenuBarControlsStyles.rowSpacing

        MenuBarControlsEmptyState {
            objectName: "controlsEmptyState"
            visible: root.viewModel.isEmpty
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
            onCreate: root.create()
        }

        Column {
            visible: !root.viewModel.isEmpty
            width: parent.width
            spacing: MenuBarControlsStyles.listSpacing

            Repeater {
                model: root.viewModel.rows

                // qmllint disable unqualified
                delegate: MenuBarControlRow {
                    width: root.width
                    theme: root.theme
                    clock: root.clock
                    interaction: root.interaction
                    openControlName: root.viewModel.openControlName
                    restartSymbol: root.viewModel.restartSymbol
                    onOpenDetails: root.openDetails(controlId)
                    onRestart: root.restart(controlId)
                }
                // qmllint enable unqualified
            }
        }
    }
}
