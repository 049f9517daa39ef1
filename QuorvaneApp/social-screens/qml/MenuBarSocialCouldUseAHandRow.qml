import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// One friend whose streak is at risk: avatar, short name and streak, and a button that shares an encouragement.
Rectangle {
    id: root

    required property menuBarSocialNudgeRow modelData
    required property ViewTheme theme
    required property MenuBarSocialCouldUseAHandModel card
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property menuBarSocialLook look: theme.social
    readonly property popupActionButtonLook buttonLook: theme.actionButton

    implicitHeight: 50
    radius: 14
    color: look.nudgeRowFill

    MenuBarSocialAvatar {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        avatar: root.modelData.avatar
    }

    Column {
        x: 50
        width: encourage.x - x - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.modelData.shortName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: root.theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        Text {
            text: root.modelData.streakText
            font.family: root.theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.theme.secondary
        }
    }

    MenuBarShareButton {
        id: encourage
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        interaction: root.interaction
        presenter: root.sharePresenter
        item: root.modelData.message
        focusPolicy: Qt.NoFocus
        leftPadding: 12
        rightPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: 30
        text: root.card.encourageTitle
        Accessible.name: root.modelData.encourageAccessibleName
        onPresenting: root.card.noteSharePresenting()

        background: Rectangle {
            radius: height / 2
            color: root.buttonLook.primaryFill
        }

        contentItem: Row {
            spacing: 5

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "paperplane.fill"
                side: 12
                tint: root.buttonLook.primaryText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.encourageTitle
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.buttonLook.primaryText
            }
        }
    }
}
