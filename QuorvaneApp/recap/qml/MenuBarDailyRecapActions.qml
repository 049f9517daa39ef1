import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The action area of a recap page: "Skip" while the reveal runs, and in its place afterwards the learn-more link
// above "Continue".
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapPageActions actions

    implicitHeight: actions.implicitHeight

    MenuBarDailyRecapRevealItem {
        anchors.centerIn: parent
        reveal: root.actions.skipReveal
        hiddenOffset: 8

        MenuBarDailyRecapTextButton {
            objectName: "skipButton"
            theme: root.theme
            text: root.actions.skipTitle
            fontSize: 13
            minimumHeight: 38
            onClicked: root.actions.skip()
        }
    }

    Column {
        id: actions
        width: parent.width
        spacing: 5

        MenuBarDailyRecapRevealItem {
            anchors.horizontalCenter: parent.horizontalCenter
            reveal: root.actions.secondary
            hiddenOffset: 8

            MenuBarDailyRecapTextButton {
                objectName: "learnMoreButton"
                theme: root.theme
                text: root.actions.learnMoreTitle
                onClicked: root.actions.learnMore()
            }
        }

        MenuBarDailyRecapRevealItem {
            width: parent.width
            reveal: root.actions.primary
            hiddenOffset: 10

            MenuBarDailyRecapPrimaryButton {
                objectName: "continueButton"
                width: parent.width
                theme: root.theme
                text: root.actions.continueTitle
                onClicked: root.actions.continueRecap()
            }
        }
    }
}
