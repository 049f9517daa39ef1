import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The two protection trays the popup lays over its page: the protected action's, and above it the quit
// confirmation's current step.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarPopupControlProtection protection
    property real cornerRadius: 0

    MenuBarPopupTray {
        objectName: "protectedActionTray"
        anchors.fill: parent
        z: 3
        theme: root.theme
        cornerRadius: root.cornerRadius
        isPresented: root.protection.hasPendingProtectedAction
        onCloseRequested: root.protection.closeProtectedActionTray()

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that an inline component shares this file's ids.
        Loader {
            width: parent.width
            active: root.protection.protectedActionTray !== null
            sourceComponent: MenuBarControlProtectionTray {
                width: parent ? parent.width : 0
                theme: root.theme
                viewModel: root.protection.protectedActionTray
            }
        }
    }

    MenuBarPopupTray {
        objectName: "quitStepTray"
        anchors.fill: parent
        z: 4
        theme: root.theme
        cornerRadius: root.cornerRadius
        isPresented: root.protection.hasPendingQuitStep
        onCloseRequested: root.protection.closeQuitStepTray()

        Loader {
            width: parent.width
            active: root.protection.quitStepTray !== null
            sourceComponent: MenuBarControlProtectionTray {
                width: parent ? parent.width : 0
                theme: root.theme
                viewModel: root.protection.quitStepTray
            }
        }
        // qmllint enable unqualified
    }
}
