import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// Shares a link: a click opens the share picker (copy, e-mail, browser) below the button and keeps the popup
// panel open while it shows.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter presenter
    property string item
    property int presentation: 0
    // For a button near the popup's bottom edge: the picker opens above it instead of below.
    property bool opensPickerAbove: false
    readonly property bool showsPicker: presenter.isPickerShown && presenter.presentationId === presentation

    // Runs on each click, before the picker opens.
    signal presenting

    onClicked: {
        root.presenting()
        root.presentation = presenter.present(root.item, root.interaction)
    }
    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    onShowsPickerChanged: {
        if (showsPicker)
            picker.open()
        else
            picker.close()
    }

    MenuBarNativeMenuPopover {
        id: picker
        theme: root.theme
        y: root.opensPickerAbove ? -height - 4 : root.height + 4
        x: (root.width - width) / 2
        rows: root.presenter.services
        contentWidthHint: root.presenter.pickerWidth
        contentHeightHint: root.presenter.pickerHeight
        onRowChosen: index => root.presenter.choose(root.presenter.services[index].id)
        onClosed: root.presenter.dismiss()
    }
}
