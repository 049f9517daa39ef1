import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Composer

// The control told as a sentence, and the signature that committed it.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarControlDetailsViewModel viewModel

    implicitHeight: column.implicitHeight + 2 * MenuBarControlsStyles.popupCardPadding
    radius: MenuBarControlsStyles.detailsCardRadius
    color: MenuBarControlsStyles.faded(theme.primary, 0.035)
    border.width: 1
    border.color: theme.materialEdge

    Column {
        id: column
        x: MenuBarControlsStyles.popupCardPadding
        y: MenuBarControlsStyles.popupCardPadding
        width: parent.width - 2 * MenuBarControlsStyles.popupCardPadding
        spacing: 12

        ControlSummaryView {
            objectName: "detailsSummary"
            width: parent.width
            theme: root.theme
            summary: root.viewModel.summary
        }

        MenuBarControlContractSignatureFooter {
            visible: root.viewModel.hasSignature
            width: parent.width
            theme: root.theme
            viewModel: root.viewModel
        }
    }
}
