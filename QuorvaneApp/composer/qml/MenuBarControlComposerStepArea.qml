import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The step's heading with its explainer button, and its editor, which slides in from the side the move came
// from: from the trailing edge going forward, from the leading edge going back.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel

    spacing: 12

    Connections {
        target: root.viewModel
        function onStepShown() { slideIn.restart() }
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
        implicitHeight: body.implicitHeight

        MenuBarControlStepContentView {
            id: body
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

        ParallelAnimation {
            id: slideIn
            NumberAnimation {
                target: body
                property: "x"
                from: root.viewModel.navigationDirection > 0 ? MenuBarControlComposerStyles.stepSlideDistance
                                                             : -MenuBarControlComposerStyles.stepSlideDistance
                to: 0
                duration: MenuBarControlComposerStyles.stepDuration(root.theme.reducesMotion)
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: body
                property: "opacity"
                from: 0
                to: 1
                duration: MenuBarControlComposerStyles.stepDuration(root.theme.reducesMotion)
                easing.type: Easing.OutCubic
            }
        }
    }
}
