import QtQuick
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Composer

// The control told as a sentence, and the signature that committed it.
PopupCard {
    id: root

    required property MenuBarControlDetailsViewModel viewModel

    cornerRadius: MenuBarControlsStyles.detailsCardRadius

    Column {
        id: column
        width: parent.width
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
