import QtQuick
import QtQuick.Controls
import Quorvane.Social
import Quorvane.UiKit

// The challenge tray: one of the user's controls offered to a friend as a link, drawn as a QR code and shared in a
// short invitation. Placed by the popup over its page while the tray is presented.
MenuBarPopupTray {
    id: root

    required property MenuBarControlChallengeTrayModel viewModel
    required property PopupExternalInteractions interaction
    required property MenuBarSharePresenter sharePresenter
    readonly property menuBarControlChallengeTrayLook trayLook: MenuBarControlChallengeTrayLooks.look(contentTheme.isDark)
    readonly property popupActionButtonLook buttonLook: PopupButtonStyles.action(contentTheme.isDark)

    isPresented: true
    Accessible.name: viewModel.title
    Component.onCompleted: viewModel.start()

    Column {
        width: parent.width
        spacing: 14

        MenuBarControlChallengeTrayHeader {
            width: parent.width
            theme: root.contentTheme
            title: root.viewModel.title
            symbol: root.viewModel.headerSymbol
            closeName: root.viewModel.closeName
            iconTint: root.trayLook.headerIcon
            discFill: root.trayLook.iconFill
            discRing: root.trayLook.iconRing
            onCloseRequested: root.closeRequested()
        }

        Column {
            width: parent.width
            spacing: MenuBarPopupTrayStyles.paragraphSpacing

            Repeater {
                model: root.viewModel.explanationTexts(root.contentTheme.primary, root.contentTheme.secondary)

                Text {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    textFormat: Text.StyledText
                    wrapMode: Text.WordWrap
                    lineHeight: MenuBarPopupTrayStyles.paragraphLineHeight(root.contentTheme.fontFamily)
                    lineHeightMode: Text.FixedHeight
                    font.family: root.contentTheme.fontFamily
                    font.pixelSize: MenuBarPopupTrayStyles.paragraphFontSize
                    font.weight: Font.Medium
                }
            }
        }

        MenuBarControlChallengeLinkBox {
            width: parent.width
            theme: root.contentTheme
            viewModel: root.viewModel
            look: root.trayLook
        }

        MenuBarShareButton {
            id: share
            objectName: "challengeShare"
            visible: root.viewModel.isReady
            width: parent.width
            theme: root.contentTheme
            interaction: root.interaction
            presenter: root.sharePresenter
            item: root.viewModel.shareText
            opensPickerAbove: true
            focusPolicy: Qt.NoFocus
            topPadding: PopupButtonStyles.actionVerticalPadding
            bottomPadding: PopupButtonStyles.actionVerticalPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            Accessible.name: root.viewModel.shareTitle
            onPresenting: root.viewModel.reportShareStarted()

            background: Rectangle {
                radius: height / 2
                color: share.down ? PopupButtonStyles.pressedFill(root.buttonLook.primaryFill)
                                  : root.buttonLook.primaryFill
                border.width: 1
                border.color: root.buttonLook.primaryOutline
            }

            contentItem: Item {
                implicitHeight: shareLabel.implicitHeight

                Row {
                    id: shareLabel
                    anchors.centerIn: parent
                    spacing: 7

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: root.viewModel.shareSymbol
                        side: PopupButtonStyles.actionFontSize
                        tint: root.buttonLook.primaryText
                    }

                    Text {
                        text: root.viewModel.shareTitle
                        color: root.buttonLook.primaryText
                        font.family: root.contentTheme.fontFamily
                        font.pixelSize: PopupButtonStyles.actionFontSize
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        PopupActionButton {
            objectName: "challengeRetry"
            visible: root.viewModel.canRetry
            width: parent.width
            theme: root.contentTheme
            isPrimary: true
            text: root.viewModel.retryTitle
            onClicked: root.viewModel.retry()
        }
    }
}
