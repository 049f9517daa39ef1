import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in this
// file's context; the pragma that settles it arrived only with Qt 6.5.

// The popup's sign-in screen: the "Account" title, a card with the greeting, one button per provider, and the last
// attempt's failure under them.
Flickable {
    id: root

    required property ViewTheme theme
    required property AccountLoginModel viewModel

    objectName: "accountLoginView"
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollFocusFollower { flickable: root }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        PopupTitlePill {
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            title: root.viewModel.title
        }

        PopupCard {
            width: parent.width
            theme: root.theme

            Column {
                width: parent.width
                spacing: 14

                Text {
                    width: parent.width
                    text: root.viewModel.tagline
                    font.family: root.theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: root.theme.secondary
                    wrapMode: Text.Wrap
                }

                Column {
                    width: parent.width
                    spacing: 10

                    Repeater {
                        model: root.viewModel.providers

                        AccountPopoverProviderButton {
                            required property accountProviderChoice modelData
                            required property int index

                            objectName: "providerButton" + index
                            width: parent.width
                            // See the file's note on the linter.
                            // qmllint disable unqualified
                            theme: root.theme
                            choice: modelData
                            onClicked: root.viewModel.signIn(modelData.provider)
                            // qmllint enable unqualified
                        }
                    }
                }

                Row {
                    objectName: "signInWaiting"
                    visible: root.viewModel.isWaitingForBrowser
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Finish signing in in your browser."
                        font.family: root.theme.fontFamily
                        font.pixelSize: 11
                        color: root.theme.secondary
                    }

                    PopupActionButton {
                        objectName: "cancelSignIn"
                        theme: root.theme
                        text: "Cancel"
                        onClicked: root.viewModel.cancelSignIn()
                    }
                }

                Text {
                    objectName: "signInError"
                    visible: root.viewModel.hasError
                    width: parent.width
                    text: root.viewModel.errorText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 11
                    color: root.theme.destructive
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
