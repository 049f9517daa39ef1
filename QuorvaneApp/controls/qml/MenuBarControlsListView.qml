import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The controls page: a card per control, completed ones first, or the invitation to create the first control.
// Cards that the runtime adds, removes or reorders glide into place.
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

        ListView {
            id: cards
            objectName: "controlCards"
            readonly property int glide: MenuBarControlsStyles.cardDuration(root.viewModel.animatesCardChanges,
                                                                             root.theme.reducesMotion)

            visible: !root.viewModel.isEmpty
            width: parent.width
            // Every card is laid out: the popup's page scrolls, not the list.
            height: contentHeight
            interactive: false
            spacing: MenuBarControlsStyles.listSpacing
            model: root.viewModel.rows
            Accessible.role: Accessible.List
            Accessible.name: "Controls"

            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: cards.glide; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: cards.glide; easing.type: Easing.OutCubic }
            }
            remove: Transition {
                NumberAnimation { property: "opacity"; to: 0; duration: cards.glide; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; to: 0.96; duration: cards.glide; easing.type: Easing.OutCubic }
            }
            displaced: Transition {
                NumberAnimation { property: "y"; duration: cards.glide; easing.type: Easing.OutCubic }
                // A card caught mid-way by another change still ends whole.
                NumberAnimation { properties: "opacity,scale"; to: 1; duration: cards.glide }
            }
            move: Transition {
                NumberAnimation { property: "y"; duration: cards.glide; easing.type: Easing.OutCubic }
            }

            // qmllint disable unqualified
            delegate: MenuBarControlRow {
                width: cards.width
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
