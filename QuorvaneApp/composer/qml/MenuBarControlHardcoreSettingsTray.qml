import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The hardcore mode settings of the composer's draft; "Done" closes the tray and keeps every change.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerTrays trays

    spacing: 16

    Text {
        text: root.trays.hardcoreTitle
        font.family: root.theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: root.look.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    MenuBarControlOptionRows {
        id: options
        draftModel: root.trays.hardcoreDraft
    }

    // The hardcore mode step's own rows: a tap writes straight into the composer's draft.
    MenuBarControlOptionRowsView {
        objectName: "hardcoreTrayRows"
        Layout.fillWidth: true
        theme: root.theme
        look: root.look
        options: options
        limits: null
        rows: options.hardcoreRows
        showsHardcoreIntroduction: true
    }

    PopupActionButton {
        objectName: "hardcoreTrayDone"
        Layout.alignment: Qt.AlignRight
        theme: root.theme
        isPrimary: true
        text: root.trays.doneTitle
        onClicked: root.trays.dismiss()
    }
}
