import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// The title with the close button, and one capsule per step of the sequence, filled up to the step reached.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerViewModel viewModel

    spacing: 10

    RowLayout {
        Layout.fillWidth: true

        Text {
            objectName: "composerTitle"
            Layout.fillWidth: true
            text: root.viewModel.headerTitle
            font.family: root.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.look.ink
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        PopupChromeButton {
            objectName: "composerCloseButton"
            theme: root.theme
            clock: root.clock
            symbol: "xmark"
            symbolSize: 14
            labelSize: 24
            symbolColor: root.look.ink
            Accessible.name: "Cancel Control setup"
            onClicked: root.viewModel.requestCancel()
        }
    }

    RowLayout {
        objectName: "composerProgress"
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Control setup progress"

        Repeater {
            model: root.viewModel.progressCapsules

            Rectangle {
                required property bool modelData
                // See the file's note on the linter.
                // qmllint disable unqualified
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                radius: 2
                color: modelData ? root.look.ink : root.look.capsuleTrack
            }
        }
    }
}
