import QtQuick
import QtQuick.Controls
import Quorvane.Social
import Quorvane.UiKit

// The challenge tray's link area: the QR code with its caption, the failure, or the spinner while the link is made,
// each in the same light box centred in the card.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlChallengeTrayModel viewModel
    required property menuBarControlChallengeTrayLook look

    spacing: 9

    Rectangle {
        objectName: "linkBox"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 124
        height: 124
        radius: 18
        color: root.look.linkBox
        border.width: 1
        border.color: root.viewModel.isReady ? root.look.codeStroke : root.look.statusStroke

        MenuBarQRCode {
            objectName: "challengeCode"
            visible: root.viewModel.isReady
            anchors.fill: parent
            anchors.margins: 10
            theme: root.theme
            value: root.viewModel.link
            accessibleLabel: root.viewModel.codeName
        }

        Column {
            objectName: "failure"
            visible: root.viewModel.isFailed
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 5

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: root.viewModel.failureSymbol
                side: 16
                tint: root.look.linkContent
            }

            Text {
                width: parent.width
                text: root.viewModel.failureTitle
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: root.look.linkContent
                font.family: root.theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }

            Text {
                objectName: "failureMessage"
                width: parent.width
                text: root.viewModel.failureMessage
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                color: root.look.errorDetail
                font.family: root.theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Medium
            }
        }

        Column {
            objectName: "creating"
            visible: root.viewModel.isCreating
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 8

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: MenuBarPopupTrayStyles.loadingIndicatorSize
                implicitHeight: MenuBarPopupTrayStyles.loadingIndicatorSize
                padding: 0
                palette.dark: root.look.linkContent
                palette.text: root.look.linkContent
                running: parent.visible
                Accessible.ignored: true
            }

            Text {
                width: parent.width
                text: root.viewModel.creatingText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: root.look.linkContent
                font.family: root.theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
    }

    Text {
        objectName: "caption"
        visible: root.viewModel.isReady
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width)
        text: root.viewModel.caption
        elide: Text.ElideRight
        color: root.theme.secondary
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
