import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Adding websites to an existing control: its sites are locked, new ones are typed below them, and Save stores
// them. The page neither navigates nor stores by itself; the popup follows the view model's signals.
Item {
    id: root

    required property MenuBarControlQuickAddViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    readonly property color ink: theme.ink

    implicitWidth: MenuBarControlComposerStyles.pageWidth
    implicitHeight: column.implicitHeight + 32

    Component.onCompleted: root.viewModel.appear()

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 18

        Text {
            objectName: "quickAddTitle"
            width: parent.width
            text: root.viewModel.title
            font.family: root.theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: root.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            text: root.viewModel.note
            font.family: root.theme.fontFamily
            font.pixelSize: 14
            color: MenuBarControlStepStyles.ink(root.theme.ink, 0.55)
            wrapMode: Text.WordWrap
        }

        MenuBarControlScopeStepView {
            width: parent.width
            theme: root.theme
            step: root.viewModel.scopeStep
        }

        Text {
            objectName: "quickAddError"
            width: parent.width
            visible: root.viewModel.hasErrorMessage
            text: root.viewModel.errorMessage
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            color: root.theme.destructive
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Item {
            width: parent.width
            height: Math.max(cancelButton.implicitHeight, saveButton.implicitHeight)

            PopupActionButton {
                id: cancelButton
                objectName: "quickAddCancel"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                text: root.viewModel.cancelTitle
                Accessible.name: text
                onClicked: root.viewModel.cancel()
            }

            PopupActionButton {
                id: saveButton
                objectName: "quickAddSave"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                isPrimary: true
                enabled: root.viewModel.isSaveEnabled
                text: root.viewModel.saveTitle
                Accessible.name: text
                onClicked: root.viewModel.save()
            }
        }
    }
}
