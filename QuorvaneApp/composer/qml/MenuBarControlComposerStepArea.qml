import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer
import Quorvane.Social

// The step's heading with its explainer button, and its editor. On a step change the new editor slides in from
// the side the move came from (the trailing edge going forward, the leading edge going back) while the old one
// slides out at the other side, both fading.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property bool showsInviteStep: viewModel.isPartnerInviteStep && viewModel.partnerInviteStep !== null

    spacing: 12

    Connections {
        target: root.viewModel
        function onStepShown() { stepTransition.restart() }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "composerStepTitle"
                Layout.fillWidth: true
                text: root.viewModel.stepTitle
                font.family: root.theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
                color: root.look.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            PopupChromeButton {
                objectName: "composerExplainerButton"
                visible: root.viewModel.hasExplainer
                theme: root.theme
                clock: root.clock
                symbol: "info.circle"
                symbolSize: 17
                labelSize: 28
                symbolColor: root.look.ink
                Accessible.name: root.viewModel.explainerAccessibleName
                Accessible.description: root.viewModel.explainerIdentifier
                onClicked: root.viewModel.presentExplainer()
            }
        }

        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.viewModel.stepSubtitle
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.look.secondaryInk
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: bodyHolder
        Layout.fillWidth: true
        // The page keeps room for the taller of the two steps until the outgoing one has left.
        implicitHeight: Math.max(body.implicitHeight, stepTransition.running ? outgoing.implicitHeight : 0)

        // The step shown: the partner invite step, or the editor of any other step.
        Item {
            id: body
            objectName: "composerStepBody"
            width: parent.width
            implicitHeight: root.showsInviteStep ? inviteStep.implicitHeight : content.implicitHeight

            MenuBarControlStepContentView {
                id: content
                visible: !root.showsInviteStep
                width: parent.width
                theme: root.theme
                clock: root.clock
                look: root.look
                content: root.viewModel.stepContent
                hardcoreRow: root.viewModel.hardcoreRow
                editors: root.viewModel.stepEditors
                limits: root.viewModel.inlineLimits
                statusMessage: root.viewModel.stepStatusMessage
                onAccountabilityReminderRequested: (method) => root.viewModel.requestAccountabilityReminder(method)
            }

            Loader {
                id: inviteStep
                objectName: "composerPartnerInviteStep"
                width: parent.width
                active: root.showsInviteStep
                sourceComponent: MenuBarExpandedChoiceCard {
                    // The linter of Qt 6.4 takes ids outside a component for unqualified names, though the
                    // component is created in this file's context; the pragma that settles it arrived with Qt 6.5.
                    // qmllint disable unqualified
                    theme: root.theme
                    symbolName: root.viewModel.partnerInviteStep.cardSymbol
                    title: root.viewModel.partnerInviteStep.cardTitle
                    detail: root.viewModel.partnerInviteStep.cardDetail

                    MenuBarPartnerInviteStep {
                        width: parent.width
                        theme: root.theme
                        viewModel: root.viewModel.partnerInviteStep
                        interaction: root.interaction
                        sharePresenter: root.sharePresenter
                        showsHeader: false
                    }
                }
            }
        }

        // The step that was replaced, drawn only while it slides away. Its own focus scope keeps its fields from
        // taking the keyboard from the incoming step.
        FocusScope {
            id: outgoingScope
            objectName: "composerOutgoingStep"
            width: parent.width
            height: outgoing.implicitHeight
            visible: stepTransition.running
            enabled: false
            Accessible.ignored: true

            MenuBarControlStepContentView {
                id: outgoing
                width: parent.width
                theme: root.theme
                clock: root.clock
                look: root.look
                content: root.viewModel.outgoingStepContent
                hardcoreRow: root.viewModel.hardcoreRow
                editors: root.viewModel.stepEditors
                limits: root.viewModel.inlineLimits
            }
        }

        ParallelAnimation {
            id: stepTransition
            readonly property real entry: MenuBarControlComposerStyles.stepEntryOffset(
                root.viewModel.navigationDirection, bodyHolder.width)
            readonly property int duration: MenuBarControlComposerStyles.stepDuration(root.theme.reducesMotion)

            NumberAnimation {
                target: body; property: "x"; from: stepTransition.entry; to: 0
                duration: stepTransition.duration; easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: body; property: "opacity"; from: 0; to: 1
                duration: stepTransition.duration; easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: outgoingScope; property: "x"; from: 0; to: -stepTransition.entry
                duration: stepTransition.duration; easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: outgoingScope; property: "opacity"; from: 1; to: 0
                duration: stepTransition.duration; easing.type: Easing.OutCubic
            }
        }
    }
}
