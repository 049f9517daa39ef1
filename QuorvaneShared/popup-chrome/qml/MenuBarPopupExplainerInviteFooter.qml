import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The invite tray's footer, by the link's state: a full-width share button for a ready link, a loading row, or the
// failure's message with "Try again". Only the part for the link's state is visible, and sizes the column.
Column {
    id: root

    required property ViewTheme theme
    required property menuBarSocialLinkState linkState
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property popupActionButtonLook look: theme.actionButton

    signal retryRequested
    signal sharePresented

    MenuBarShareButton {
        id: share
        objectName: "inviteShare"
        visible: root.linkState.isReady
        width: parent.width
        theme: root.theme
        interaction: root.interaction
        presenter: root.sharePresenter
        item: root.linkState.link
        opensPickerAbove: true
        focusPolicy: Qt.NoFocus
        leftPadding: Math.max(PopupButtonStyles.primaryHorizontalPadding, (width - implicitContentWidth) / 2)
        rightPadding: leftPadding
        topPadding: PopupButtonStyles.actionVerticalPadding
        bottomPadding: PopupButtonStyles.actionVerticalPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        scale: down ? PopupButtonStyles.pressedScale : 1
        Accessible.name: MenuBarPopupTrayStyles.inviteName
        onPresenting: root.sharePresented()

        Behavior on scale {
            NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
        }

        background: Rectangle {
            radius: height / 2
            color: share.down ? PopupButtonStyles.pressedFill(root.look.primaryFill) : root.look.primaryFill
            border.width: 1
            border.color: root.look.primaryOutline
        }

        // The label keeps to the middle of the full-width capsule.
        contentItem: Row {
            spacing: 7

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: MenuBarPopupTrayStyles.inviteSymbol
                side: PopupButtonStyles.actionFontSize
                tint: root.look.primaryText
            }

            Text {
                text: MenuBarPopupTrayStyles.inviteTitle
                color: root.look.primaryText
                font.family: root.theme.fontFamily
                font.pixelSize: PopupButtonStyles.actionFontSize
                font.weight: Font.DemiBold
            }
        }
    }

    Row {
        id: loading
        objectName: "inviteLoading"
        visible: root.linkState.isLoading
        spacing: MenuBarPopupTrayStyles.buttonSpacing

        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            palette.dark: root.theme.secondary
            palette.text: root.theme.secondary
            implicitWidth: MenuBarPopupTrayStyles.loadingIndicatorSize
            implicitHeight: MenuBarPopupTrayStyles.loadingIndicatorSize
            padding: 0
            running: loading.visible
            Accessible.ignored: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: MenuBarPopupTrayStyles.inviteLoadingText
            color: root.theme.secondary
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarPopupTrayStyles.footnoteFontSize
            font.weight: Font.Medium
        }
    }

    Column {
        id: failure
        objectName: "inviteFailure"
        visible: root.linkState.isFailed
        width: parent.width
        spacing: MenuBarPopupTrayStyles.paragraphSpacing

        Text {
            width: parent.width
            text: root.linkState.message
            wrapMode: Text.WordWrap
            color: root.theme.secondary
            font.family: root.theme.fontFamily
            font.pixelSize: MenuBarPopupTrayStyles.footnoteFontSize
            font.weight: Font.Medium
        }

        PopupActionButton {
            objectName: "inviteRetry"
            theme: root.theme
            isPrimary: true
            text: MenuBarPopupTrayStyles.retryTitle
            onClicked: root.retryRequested()
        }
    }
}
