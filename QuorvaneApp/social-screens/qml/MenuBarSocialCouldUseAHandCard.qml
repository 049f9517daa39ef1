import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Social

// Friends whose streak is at risk, each with a button that shares a word of encouragement.
MenuBarSocialCard {
    id: root

    required property MenuBarSocialCouldUseAHandModel model
    required property PopupExternalInteractions interaction
    required property MenuBarSharePresenter sharePresenter
    readonly property popupActionButtonLook buttonLook: PopupButtonStyles.action(theme.isDark)

    spacing: 14

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: root.model.title
            font.family: root.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.theme.primary
        }

        Text {
            width: parent.width
            text: root.model.subtitle
            wrapMode: Text.Wrap
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.theme.secondary
        }
    }

    Repeater {
        model: root.model.rows

        Rectangle {
            id: row
            required property menuBarSocialNudgeRow modelData
            width: parent.width
            height: 50
            radius: 14
            color: root.look.nudgeRowFill

            MenuBarSocialAvatar {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                avatar: row.modelData.avatar
            }

            Column {
                x: 50
                width: encourage.x - x - 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: row.modelData.shortName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: root.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: root.theme.primary
                }

                Text {
                    text: row.modelData.streakText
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
                item: row.modelData.message
                focusPolicy: Qt.NoFocus
                leftPadding: 12
                rightPadding: 12
                implicitWidth: encourageLabel.implicitWidth + leftPadding + rightPadding
                implicitHeight: 30
                text: root.model.encourageTitle
                Accessible.name: row.modelData.encourageAccessibleName
                onPresenting: root.model.noteSharePresenting()

                background: Rectangle {
                    radius: height / 2
                    color: root.buttonLook.primaryFill
                }

                contentItem: Item {
                    Row {
                        id: encourageLabel
                        anchors.centerIn: parent
                        spacing: 5

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "paperplane.fill"
                            side: 12
                            tint: root.buttonLook.primaryText
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: encourage.text
                            font.family: root.theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: root.buttonLook.primaryText
                        }
                    }
                }
            }
        }
    }
}
