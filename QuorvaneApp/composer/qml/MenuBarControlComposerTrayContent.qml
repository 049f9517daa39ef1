import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The composer's trays over the whole popup, later ones above earlier ones: the schedule picker, the hardcore mode
// settings and the accountability reminder. A click on a backdrop closes them all and keeps what was changed.
Item {
    id: root

    required property MenuBarControlComposerTrays trays
    required property ViewTheme theme
    required property ViewClock clock
    property real cornerRadius: 0
    readonly property menuBarControlComposerLook look: theme.composer

    implicitWidth: MenuBarControlComposerStyles.pageWidth
    implicitHeight: MenuBarControlComposerStyles.pageHeight

    MenuBarPopupTray {
        objectName: "composerSchedulePickerTray"
        anchors.fill: parent
        theme: root.theme
        cornerRadius: root.cornerRadius
        isPresented: root.trays.isSchedulePickerPresented
        onCloseRequested: root.trays.dismiss()

        Loader {
            width: parent.width
            active: root.trays.schedulePicker !== null
            sourceComponent: MenuBarSchedulePickerView {
                theme: root.theme
                picker: root.trays.schedulePicker
            }
        }
    }

    MenuBarPopupTray {
        objectName: "composerHardcoreTray"
        anchors.fill: parent
        theme: root.theme
        cornerRadius: root.cornerRadius
        isPresented: root.trays.isHardcoreSettingsPresented
        onCloseRequested: root.trays.dismiss()

        contentComponent: Component {
            MenuBarControlHardcoreSettingsTray {
                width: parent.width
                theme: root.theme
                clock: root.clock
                look: root.look
                trays: root.trays
            }
        }
    }

    MenuBarPopupTray {
        objectName: "composerReminderTray"
        anchors.fill: parent
        theme: root.theme
        cornerRadius: root.cornerRadius
        isPresented: root.trays.isAccountabilityReminderPresented
        onCloseRequested: root.trays.dismiss()

        contentComponent: Component {
            MenuBarControlAccountabilityReminderTray {
                width: parent.width
                theme: root.theme
                look: root.look
                trays: root.trays
            }
        }
    }
}
