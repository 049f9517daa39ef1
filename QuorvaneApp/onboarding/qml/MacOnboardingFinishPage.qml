import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Onboarding

// The last page: where the app lives, the login item and analytics cards, and "Continue", which needs a ready
// browser and the login item on; the line above the buttons says what is still missing or what failed.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingFinishModel model
    required property MacOnboardingDelayedReveal arrow
    required property bool isTrayAtBottom
    required property bool isTrayAtLeft
    required property string trayCaption
    required property string trayPlaceLine
    required property string trayHint
    required property MacOnboardingDesktopWallpaper wallpaper

    objectName: "finishPage"
    spacing: 12
    Component.onCompleted: model.appear()

    Column {
        Layout.fillWidth: true
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "You're all set"
            font.family: root.theme.fontFamily
            font.pixelSize: 25
            font.weight: Font.DemiBold
            color: root.look.title
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(520, parent.width)
            objectName: "trayPlaceLine"
            text: root.trayPlaceLine
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.look.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MacOnboardingMenuBarCard {
        objectName: "menuBarCard"
        Layout.topMargin: 8
        Layout.fillWidth: true
        // The hint below takes its room from the picture, so that the page's buttons stay inside the window.
        Layout.preferredHeight: trayHint.visible ? 100 : 148
        theme: root.theme
        look: root.look
        motion: root.motion
        arrow: root.arrow
        wallpaper: root.wallpaper
        isTrayAtBottom: root.isTrayAtBottom
        isTrayAtLeft: root.isTrayAtLeft
        caption: root.trayCaption
    }

    Text {
        id: trayHint
        objectName: "trayHint"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(520, root.width)
        visible: root.trayHint.length > 0
        text: root.trayHint
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        color: root.look.secondaryText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Row {
        Layout.fillWidth: true
        Layout.preferredHeight: 112
        spacing: 12

        MacOnboardingToggleTile {
            objectName: "startAtLoginCard"
            width: (parent.width - 12) / 2
            height: parent.height
            theme: root.theme
            look: root.look
            symbol: "power"
            title: "Start at login"
            subtitle: "Always monitoring is required"
            isOn: root.model.launchesAtLogin
            onFlipped: (isOn) => root.model.setLaunchesAtLogin(isOn)
        }
        MacOnboardingToggleTile {
            objectName: "analyticsCard"
            width: (parent.width - 12) / 2
            height: parent.height
            theme: root.theme
            look: root.look
            symbol: "hand.raised.fill"
            title: root.model.analyticsTitle
            subtitle: "Anonymous usage and diagnostics"
            isOn: root.model.sharesAnalytics
            onFlipped: (isOn) => root.model.setSharesAnalytics(isOn)
        }
    }

    MacOnboardingMessageSlot {
        objectName: "finishMessage"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(520, root.width)
        theme: root.theme
        look: root.look
        text: root.model.messageText
        isError: root.model.isMessageError
    }

    Item { Layout.fillHeight: true }

    MacOnboardingPageButtons {
        Layout.alignment: Qt.AlignHCenter
        theme: root.theme
        look: root.look
        motion: root.motion
        canContinue: root.model.canContinue
        onBack: root.model.back()
        onProceed: root.model.complete()
    }
}
