import QtQuick
import Quorvane.Social
import Quorvane.UiKit

// The composer step that invites an accountability partner: the user's invite link as a QR code and a share, with
// the status of the composer's partner check. Everything it shows comes from its view model.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarPartnerInviteStepModel viewModel
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    /// The symbol, title and detail; off where a surrounding card shows them.
    property bool showsHeader: true
    readonly property menuBarPartnerInviteStepLook look: theme.partnerInvite

    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: viewModel.cardTitle

    Row {
        visible: root.showsHeader
        width: parent.width
        spacing: 10

        SymbolImage {
            symbol: root.viewModel.cardSymbol
            side: 18
            tint: root.theme.primary
        }

        Column {
            width: parent.width - 28
            spacing: 3

            Text {
                text: root.viewModel.cardTitle
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                width: parent.width
                text: root.viewModel.cardDetail
                wrapMode: Text.WordWrap
                color: root.theme.secondary
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
    }

    MenuBarPartnerInviteNotice {
        objectName: "inviteLoading"
        visible: !root.viewModel.showsInvite
        width: parent.width
        theme: root.theme
        look: root.look
        text: root.viewModel.showsLoading ? root.viewModel.loadingText : root.viewModel.linkFailureText
        showsSpinner: root.viewModel.showsLoading
    }

    Row {
        objectName: "invite"
        visible: root.viewModel.showsInvite
        width: parent.width
        spacing: 12

        Rectangle {
            width: 104
            height: 104
            radius: 16
            anchors.verticalCenter: parent.verticalCenter
            color: root.look.codePlate
            border.width: 1
            border.color: root.look.codeStroke

            MenuBarQRCode {
                objectName: "inviteCode"
                anchors.fill: parent
                anchors.margins: 9
                theme: root.theme
                value: root.viewModel.link
                accessibleLabel: root.viewModel.codeName
            }
        }

        Column {
            width: parent.width - 116
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Text {
                width: parent.width
                text: root.viewModel.inviteLead
                wrapMode: Text.WordWrap
                color: root.theme.primary
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }

            MenuBarPartnerInviteStatusLine {
                width: parent.width
                theme: root.theme
                viewModel: root.viewModel
                look: root.look
            }

            MenuBarShareButton {
                id: share
                objectName: "inviteShare"
                width: parent.width
                theme: root.theme
                interaction: root.interaction
                presenter: root.sharePresenter
                item: root.viewModel.link
                focusPolicy: Qt.NoFocus
                leftPadding: Math.max(PopupButtonStyles.secondaryHorizontalPadding, (width - implicitContentWidth) / 2)
                rightPadding: leftPadding
                topPadding: PopupButtonStyles.actionVerticalPadding
                bottomPadding: PopupButtonStyles.actionVerticalPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                Accessible.name: root.viewModel.shareTitle
                onPresenting: root.viewModel.reportShareStarted()
                readonly property popupActionButtonLook look: root.theme.actionButton

                background: Rectangle {
                    radius: height / 2
                    color: share.down ? PopupButtonStyles.pressedFill(share.look.secondaryFill) : share.look.secondaryFill
                    border.width: 1
                    border.color: share.look.secondaryOutline
                }

                contentItem: Row {
                    spacing: 7

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: root.viewModel.shareSymbol
                        side: PopupButtonStyles.actionFontSize
                        tint: share.look.secondaryText
                    }

                    Text {
                        text: root.viewModel.shareTitle
                        color: share.look.secondaryText
                        font.family: root.theme.fontFamily
                        font.pixelSize: PopupButtonStyles.actionFontSize
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
