import QtQuick
import Quorvane.Social
import Quorvane.UiKit

// The challenge tray: one of the user's controls offered to a friend as a link, drawn as a QR code and shared in a
// short invitation. Placed by the popup over its page while the tray is presented.
MenuBarPopupTray {
    id: root

    required property MenuBarControlChallengeTrayModel viewModel
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property menuBarControlChallengeTrayLook trayLook: contentTheme.challengeTray
    readonly property popupActionButtonLook buttonLook: contentTheme.actionButton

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

                // qmllint disable unqualified
                // Qt 6.4's linter does not see that a delegate shares this file's ids.
                delegate: Text {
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
                // qmllint enable unqualified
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
            // The label keeps to the middle of the full-width capsule.
            leftPadding: Math.max(PopupButtonStyles.primaryHorizontalPadding, (width - implicitContentWidth) / 2)
            rightPadding: leftPadding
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

            contentItem: Row {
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
