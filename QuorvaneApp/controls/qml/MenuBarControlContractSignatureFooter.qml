import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "signed by:" with the drawn signature and "date:" with the signing day, each over a dotted baseline.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarControlDetailsViewModel viewModel

    readonly property real columnWidth: Math.max((width - 14) * 0.5, 0)
    readonly property color ink: MenuBarControlsStyles.faded(theme.primary, 0.82)

    objectName: "signatureFooter"
    implicitHeight: 18 + MenuBarControlsStyles.footerHeight + 4
    Accessible.role: Accessible.Graphic
    Accessible.name: viewModel.signatureAccessibleText

    Row {
        y: 18 + MenuBarControlsStyles.footerHeight - height
        spacing: 14

        MenuBarControlSignatureColumn {
            width: root.columnWidth
            theme: root.theme
            label: root.viewModel.signedByLabel

            MenuBarControlSignatureImage {
                objectName: "signatureImage"
                width: root.columnWidth * 0.94
                height: 62
                y: 5
                viewModel: root.viewModel
                strokeColor: root.ink
                strokeWidth: 1
            }
        }

        MenuBarControlSignatureColumn {
            width: root.columnWidth
            theme: root.theme
            label: root.viewModel.dateLabel

            Text {
                objectName: "signedDate"
                x: 4
                width: parent.width - 8
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 3
                text: root.viewModel.signedDateText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                font.family: root.theme.fontFamily
                font.italic: true
                font.pixelSize: 16
                color: root.ink
                Accessible.ignored: true
            }
        }
    }
}
