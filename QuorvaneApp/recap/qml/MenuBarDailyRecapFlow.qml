import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The daily recap on the popup's recap route: a dark scene with the streak page and then the XP page, the header
// with the close button and the step indicator, and the info tray over both.
FocusScope {
    id: root

    required property MenuBarDailyRecapFlowModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    // The recap is dark whatever the popup's scheme.
    readonly property ViewTheme sceneTheme: theme.darkTheme

    // The recap ended through Continue, the close button or Escape.
    signal dismissRequested
    // The step on screen changed: "streak" or "xp".
    signal stepShown(string step)
    // The info tray opened or closed.
    signal infoTopicToggled(bool isOpen)

    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: viewModel.closeName
    Keys.onEscapePressed: viewModel.escape()
    Component.onCompleted: viewModel.appear()
    Component.onDestruction: viewModel.disappear()

    Connections {
        target: root.viewModel

        function onDismissed() { root.dismissRequested() }
        function onStepChanged() { root.stepShown(root.viewModel.stepName) }
        function onInfoTopicChanged() { root.infoTopicToggled(root.viewModel.isInfoOpen) }
    }

    MenuBarDailyRecapBackground {
        anchors.fill: parent
        viewModel: root.viewModel
    }

    Item {
        anchors.fill: parent
        anchors.topMargin: MenuBarDailyRecapStyles.contentTopPadding

        MenuBarDailyRecapStreakPage {
            objectName: "streakPage"
            anchors.fill: parent
            visible: opacity > 0
            opacity: root.viewModel.isXPStep ? 0 : 1
            theme: root.sceneTheme
            page: root.viewModel.streakPage

            Behavior on opacity { NumberAnimation { duration: root.viewModel.pageMotion.duration; easing: root.viewModel.pageMotion.easing } }
        }

        MenuBarDailyRecapXPPage {
            objectName: "xpPage"
            anchors.fill: parent
            visible: opacity > 0
            opacity: root.viewModel.isXPStep ? 1 : 0
            theme: root.sceneTheme
            page: root.viewModel.xpPage

            Behavior on opacity { NumberAnimation { duration: root.viewModel.pageMotion.duration; easing: root.viewModel.pageMotion.easing } }
        }
    }

    MenuBarDailyRecapHeader {
        x: 18
        y: 14
        width: parent.width - 36
        theme: root.sceneTheme
        viewModel: root.viewModel
        onCloseClicked: root.viewModel.dismissRecap()
    }

    MenuBarPopupTray {
        objectName: "recapInfoTray"
        anchors.fill: parent
        theme: root.theme
        appearance: MenuBarPopupTrayAppearance.Dark
        cornerRadius: MenuBarDailyRecapStyles.cornerRadius
        isPresented: root.viewModel.isInfoOpen
        onCloseRequested: root.viewModel.closeInfo()

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that an inline component shares this file's ids.
        contentComponent: Component {
            MenuBarDailyRecapInfoPanel {
                width: parent.width
                theme: root.sceneTheme
                viewModel: root.viewModel
                onCloseClicked: root.viewModel.closeInfo()
            }
        }
        // qmllint enable unqualified
    }
}
