import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// The first page: the product mark, the greeting, and either the sign-in buttons or "Let's begin".
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingWelcomeModel model

    objectName: "welcomePage"
    spacing: 0

    MenuBarLogoView {
        Layout.topMargin: 42
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 48
        Layout.preferredHeight: 48
        theme: root.theme
        style: MenuBarLogoItem.MarkOnly
        color: root.look.mark
    }

    Item { Layout.fillHeight: true }

    MacOnboardingGlassPanel {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 456
        look: root.look

        Column {
            width: parent.width
            spacing: 8

            Text {
                width: parent.width
                text: "Welcome to Quorvane"
                font.family: root.theme.fontFamily
                font.pixelSize: 28
                font.weight: Font.DemiBold
                color: root.look.title
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(420, parent.width)
                text: "Take control of your screen time."
                font.family: root.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.look.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 19
            }
        }
    }

    Item { Layout.fillHeight: true }

    Column {
        objectName: "signInColumn"
        visible: !root.model.isSignedIn
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 272
        Layout.bottomMargin: 18
        spacing: 10

        Repeater {
            model: root.model.providerButtons

            MacOnboardingProviderButton {
                required property accountProviderChoice modelData
                required property int index

                objectName: "providerButton" + index
                width: 272
                // See the file's note on the linter.
                // qmllint disable unqualified
                theme: root.theme
                look: root.look
                motion: root.motion
                button: modelData
                onClicked: root.model.signIn(modelData.provider)
                // qmllint enable unqualified
            }
        }

        Row {
            objectName: "signInWaiting"
            visible: root.model.isWaitingForBrowser
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Finish signing in in your browser."
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                color: root.look.secondaryText
            }

            MacOnboardingSecondaryButton {
                objectName: "cancelSignInButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 72
                height: 24
                text: "Cancel"
                theme: root.theme
                look: root.look
                motion: root.motion
                onClicked: root.model.cancelSignIn()
            }
        }

        Text {
            objectName: "signInError"
            visible: root.model.hasError
            anchors.horizontalCenter: parent.horizontalCenter
            width: 320
            text: root.model.errorText
            font.family: root.theme.fontFamily
            font.pixelSize: 11
            color: root.look.errorText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MacOnboardingPrimaryButton {
        objectName: "beginButton"
        visible: root.model.isSignedIn
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 144
        Layout.preferredHeight: 38
        Layout.bottomMargin: 18
        text: "Let's begin"
        theme: root.theme
        look: root.look
        motion: root.motion
        onClicked: root.model.begin()
    }
}
