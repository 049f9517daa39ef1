import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The action area of a recap page: "Skip" while the reveal runs, and in its place afterwards the learn-more link
// above "Continue".
Item {
    id: root

    required property ViewTheme theme
    required property menuBarDailyRecapReveal skipReveal
    required property menuBarDailyRecapReveal secondaryReveal
    required property menuBarDailyRecapReveal primaryReveal
    required property string skipTitle
    required property string learnMoreTitle
    required property string continueTitle

    signal skipClicked
    signal learnMoreClicked
    signal continueClicked

    implicitHeight: actions.implicitHeight

    MenuBarDailyRecapRevealItem {
        anchors.centerIn: parent
        reveal: root.skipReveal
        hiddenOffset: 8

        MenuBarDailyRecapTextButton {
            objectName: "skipButton"
            theme: root.theme
            text: root.skipTitle
            fontSize: 13
            minimumHeight: 38
            onClicked: root.skipClicked()
        }
    }

    Column {
        id: actions
        width: parent.width
        spacing: 5

        MenuBarDailyRecapRevealItem {
            anchors.horizontalCenter: parent.horizontalCenter
            reveal: root.secondaryReveal
            hiddenOffset: 8

            MenuBarDailyRecapTextButton {
                objectName: "learnMoreButton"
                theme: root.theme
                text: root.learnMoreTitle
                onClicked: root.learnMoreClicked()
            }
        }

        MenuBarDailyRecapRevealItem {
            width: parent.width
            reveal: root.primaryReveal
            hiddenOffset: 10

            MenuBarDailyRecapPrimaryButton {
                objectName: "continueButton"
                width: parent.width
                theme: root.theme
                text: root.continueTitle
                onClicked: root.continueClicked()
            }
        }
    }
}
