import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// How many websites the control limits, and a chip for each.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlDetailsViewModel viewModel

    leftPadding: 4
    rightPadding: 4
    spacing: 10

    Text {
        objectName: "sitesCount"
        text: root.viewModel.sitesCountText
        font.family: root.theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: root.theme.primary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flow {
        width: root.width - 8
        spacing: MenuBarControlsStyles.chipSpacing

        Repeater {
            model: root.viewModel.siteDomains

            // qmllint disable unqualified
            delegate: Rectangle {
                required property string modelData
                required property int index

                width: chipRow.implicitWidth + 20
                height: 30
                radius: height / 2
                color: MenuBarControlsStyles.faded(root.theme.primary, 0.06)
                border.width: 1
                border.color: root.theme.materialEdge
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData

                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6

                    SiteFaviconView {
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        domain: modelData
                        displayName: modelData
                        size: 18
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        font.family: root.theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: root.theme.primary
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
