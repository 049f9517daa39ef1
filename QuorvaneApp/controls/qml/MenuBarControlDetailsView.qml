import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// One control's page: its completed badge, its sentence with the signed contract, its sites and kept days, and
// the floating action area at the bottom. The content fades out at both ends of the page.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarControlDetailsViewModel viewModel
    property real topContentInset: 72

    signal challenge
    signal restart(string controlId)
    signal stopSession
    signal deleteControl(string controlId)

    implicitHeight: 612

    MenuBarPopupVerticalScrollMask {
        anchors.fill: parent
        theme: root.theme

        Flickable {
            id: scroller
            objectName: "detailsScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: content.implicitHeight + root.topContentInset + MenuBarControlsStyles.actionAreaHeight - 12
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollFocusFollower {
                flickable: scroller
                topInset: root.topContentInset
                bottomInset: MenuBarControlsStyles.actionAreaHeight
            }

            Column {
                id: content
                y: root.topContentInset
                width: scroller.width
                spacing: MenuBarControlsStyles.detailsSpacing

                MenuBarControlStatusPill {
                    objectName: "completedBadge"
                    visible: root.viewModel.isCompleted
                    x: 4
                    theme: root.theme
                    isCompleted: true
                    statusText: root.viewModel.completedText
                    statusSymbol: root.viewModel.completedSymbol
                }

                MenuBarControlContractCard {
                    width: parent.width
                    theme: root.theme
                    viewModel: root.viewModel
                }

                MenuBarControlControlledTargetsCard {
                    width: parent.width
                    theme: root.theme
                    viewModel: root.viewModel
                }

                Text {
                    objectName: "Activity report commitment"
                    x: 4
                    width: parent.width - 8
                    text: root.viewModel.commitmentText
                    wrapMode: Text.WordWrap
                    font.family: root.theme.fontFamily
                    font.pixelSize: 14
                    color: root.theme.secondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    MenuBarControlDetailsActions {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        theme: root.theme
        clock: root.clock
        viewModel: root.viewModel
        onChallenge: root.challenge()
        onRestart: root.restart(root.viewModel.controlId)
        onStopSession: root.stopSession()
        onDeleteControl: root.deleteControl(root.viewModel.controlId)
    }
}
