import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The composer's buttons: Edit schedule or Back, Discard and Delete while editing, and the primary button with
// its step's title; on the partner invite step a line above it points back to the other overrides. When the
// buttons do not fit in one row, the primary button moves to a row of its own under the others.
GridLayout {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel
    readonly property menuBarControlComposerFooterState footer: viewModel.footer

    objectName: "composerFooter"
    columns: leading.implicitWidth + primaryColumn.implicitWidth + 2 * columnSpacing > width ? 1 : 3
    columnSpacing: 12
    rowSpacing: 10

    RowLayout {
        id: leading
        Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
        spacing: 12

        PopupActionButton {
            id: editSchedule
            objectName: "composerEditSchedule"
            Layout.alignment: Qt.AlignBottom
            visible: root.footer.showsEditSchedule
            theme: root.theme
            text: MenuBarControlComposerCopy.editSchedule
            secondaryForeground: root.look.ink
            secondaryStroke: root.look.scheduleStroke
            onClicked: root.viewModel.beginScheduleEdit()

            contentItem: Row {
                spacing: 6

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "calendar"
                    side: 14
                    tint: root.look.ink
                }
                Text {
                    text: editSchedule.text
                    font.family: root.theme.fontFamily
                    font.pixelSize: PopupButtonStyles.actionFontSize
                    font.weight: Font.DemiBold
                    color: root.look.ink
                }
            }
        }
        PopupActionButton {
            objectName: "composerBack"
            Layout.alignment: Qt.AlignBottom
            visible: root.footer.showsBack
            theme: root.theme
            text: MenuBarControlComposerCopy.back
            onClicked: root.viewModel.performBackAction()
        }
        PopupActionButton {
            objectName: "composerDiscard"
            Layout.alignment: Qt.AlignBottom
            visible: root.footer.showsDiscard
            enabled: root.footer.isDiscardEnabled
            opacity: root.footer.discardOpacity
            theme: root.theme
            text: MenuBarControlComposerCopy.discard
            onClicked: root.viewModel.requestCancel()
        }
        PopupActionButton {
            objectName: "composerDelete"
            Layout.alignment: Qt.AlignBottom
            visible: root.footer.showsDelete
            enabled: root.footer.isDeleteEnabled
            opacity: 1
            theme: root.theme
            text: MenuBarControlComposerCopy.deleteButton
            secondaryForeground: root.look.ink
            onClicked: root.viewModel.presentDeleteConfirmation()
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 0
    }
    ColumnLayout {
        id: primaryColumn
        Layout.alignment: Qt.AlignBottom | Qt.AlignRight
        Layout.maximumWidth: root.width / 2
        spacing: 6

        Text {
            objectName: "Partner invite alternative"
            Layout.fillWidth: true
            visible: root.footer.showsPartnerInviteAlternative
            text: MenuBarControlComposerCopy.partnerInviteAlternative
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.look.secondaryInk
            wrapMode: Text.WordWrap
        }
        PopupActionButton {
            objectName: "composerPrimary"
            Layout.alignment: Qt.AlignRight
            theme: root.theme
            isPrimary: true
            enabled: root.footer.isPrimaryEnabled
            text: root.footer.primaryTitle
            onClicked: root.viewModel.performPrimaryAction()
        }
    }
}
