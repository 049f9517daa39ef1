import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Onboarding

// The second page: the privacy statement, a switch per browser, what turning one on changes, the runtime's last error, and the way on once a
// browser is ready.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property MacOnboardingBrowserAccessModel model
    required property MacOnboardingDelayedReveal highlight

    objectName: "browserAccessPage"
    spacing: 16

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "Allow browser access"
        font.family: root.theme.fontFamily
        font.pixelSize: 25
        font.weight: Font.DemiBold
        color: root.look.title
    }

    // The statement, the browsers and the notice scroll where they run taller than the window leaves them (a desktop
    // font with tall lines, every browser listed, an error below), so that the buttons always stay inside it.
    Flickable {
        id: details
        objectName: "browserAccessDetails"
        Layout.fillWidth: true
        Layout.topMargin: -8
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        Layout.maximumHeight: contentHeight
        contentWidth: width
        contentHeight: detailColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        ScrollBar.vertical: ScrollBar {
            objectName: "browserAccessScrollBar"
            policy: details.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ScrollFocusFollower { flickable: details }

        ColumnLayout {
            id: detailColumn
            // Room for the scroll bar beside the cards, only while it shows.
            width: details.width - (details.interactive ? 12 : 0)
            spacing: 16

            Column {
                Layout.fillWidth: true

                MacOnboardingPrivacyStatement {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(500, parent.width)
                    theme: root.theme
                    look: root.look
                    motion: root.motion
                    highlight: root.highlight
                    lead: root.model.privacyLead
                    emphasis: root.model.privacyEmphasis
                    detail: root.model.privacyDetail
                }
            }

            MacOnboardingBrowserSection {
                Layout.fillWidth: true
                theme: root.theme
                look: root.look
                model: root.model
            }

            Text {
                objectName: "browserAccessNotice"
                Layout.fillWidth: true
                visible: root.model.showsAccessNotice
                Layout.topMargin: -8
                text: root.model.accessNotice
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                color: root.look.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The error and the restart offer stay in view below the browsers: they say what to do next.
    MacOnboardingMessageSlot {
        objectName: "browserAccessMessage"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(520, root.width)
        theme: root.theme
        look: root.look
        text: root.model.errorText
    }

    // Shown only once the user's browser was found open without access: the user agrees by pressing it.
    MacOnboardingSecondaryButton {
        objectName: "restartBrowserButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: implicitContentWidth + 32
        Layout.preferredHeight: 32
        visible: root.model.restartTitle.length > 0
        text: root.model.restartTitle
        theme: root.theme
        look: root.look
        motion: root.motion
        onClicked: root.model.restartBrowser()
    }

    Item { Layout.fillHeight: true }

    MacOnboardingPageButtons {
        Layout.alignment: Qt.AlignHCenter
        theme: root.theme
        look: root.look
        motion: root.motion
        canContinue: root.model.canContinue
        onBack: root.model.back()
        onProceed: root.model.proceed()
    }
}
