import QtQuick
import Quorvane.Social
import Quorvane.UiKit

// The offer of a challenge opened from a link: who sent it and what it sets up. Nothing is accepted before the user
// presses Accept; "Not now", the close button and the scrim decline it. Placed by the popup over its page.
MenuBarPopupTray {
    id: root

    required property MenuBarControlChallengeInvitationTrayModel viewModel
    readonly property menuBarControlChallengeTrayLook trayLook: contentTheme.challengeTray

    isPresented: viewModel.isPresented
    Accessible.name: viewModel.title
    onCloseRequested: viewModel.dismiss()

    Column {
        width: parent.width
        spacing: MenuBarPopupTrayStyles.contentSpacing

        MenuBarControlChallengeTrayHeader {
            width: parent.width
            theme: root.contentTheme
            title: root.viewModel.title
            symbol: root.viewModel.headerSymbol
            closeName: root.viewModel.closeName
            iconTint: root.trayLook.headerIcon
            discFill: root.trayLook.iconFill
            discRing: root.trayLook.iconRing
            onCloseRequested: root.viewModel.dismiss()
        }

        Row {
            width: parent.width
            spacing: 12

            Rectangle {
                width: 30
                height: 30
                radius: 15
                color: root.trayLook.iconFill
                border.width: 1
                border.color: root.trayLook.iconRing

                Text {
                    anchors.centerIn: parent
                    text: root.viewModel.challengerInitials
                    color: root.contentTheme.primary
                    font.family: root.contentTheme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }

            Text {
                objectName: "invitationLead"
                width: parent.width - 42
                anchors.verticalCenter: parent.verticalCenter
                text: root.viewModel.lead
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: root.contentTheme.primary
                font.family: root.contentTheme.fontFamily
                font.pixelSize: MenuBarPopupTrayStyles.paragraphFontSize
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            width: parent.width
            height: details.implicitHeight + 24
            radius: 16
            color: root.trayLook.iconFill

            Column {
                id: details
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 6

                Repeater {
                    model: root.viewModel.details

                    // qmllint disable unqualified
                    // Qt 6.4's linter does not see that a delegate shares this file's ids.
                    delegate: Text {
                        required property string modelData
                        width: parent.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: root.contentTheme.primary
                        font.family: root.contentTheme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                    // qmllint enable unqualified
                }
            }
        }

        Text {
            width: parent.width
            text: root.viewModel.note
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: root.contentTheme.secondary
            font.family: root.contentTheme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Row {
            spacing: MenuBarPopupTrayStyles.buttonSpacing

            PopupActionButton {
                objectName: "invitationAccept"
                theme: root.contentTheme
                isPrimary: true
                enabled: !root.viewModel.isAccepting
                text: root.viewModel.acceptTitle
                onClicked: root.viewModel.accept()
            }

            PopupActionButton {
                objectName: "invitationDismiss"
                theme: root.contentTheme
                text: root.viewModel.dismissTitle
                onClicked: root.viewModel.dismiss()
            }
        }
    }
}
