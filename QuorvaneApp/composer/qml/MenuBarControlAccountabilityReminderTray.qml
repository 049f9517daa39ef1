import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// Shown when the user leaves the accountability partner for another override: why a partner helps, with the
// choice to go back to the partner or keep the new override.
ColumnLayout {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlComposerTrays trays

    spacing: 18

    Rectangle {
        implicitWidth: 24 + 28
        implicitHeight: 24 + 28
        radius: height / 2
        color: root.look.partnerBadge

        SymbolImage {
            anchors.centerIn: parent
            symbol: "person.2.fill"
            side: 24
            tint: "black"
        }
    }

    Text {
        Layout.fillWidth: true
        text: root.trays.reminderHeadline
        font.family: root.theme.fontFamily
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: root.look.ink
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        model: root.trays.reminderParagraphs

        Text {
            required property menuBarAccountabilityReminderParagraph modelData
            // See the file's note on the linter.
            // qmllint disable unqualified
            Layout.fillWidth: true
            text: modelData.styledText
            textFormat: Text.StyledText
            font.family: root.theme.fontFamily
            font.pixelSize: 14
            color: root.look.ink
            wrapMode: Text.WordWrap
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 10

        PopupActionButton {
            objectName: "reminderAccept"
            Layout.fillWidth: true
            theme: root.theme
            isPrimary: true
            text: root.trays.reminderAcceptTitle
            onClicked: root.trays.acceptAccountabilityReminder()
        }
        PopupActionButton {
            objectName: "reminderKeep"
            Layout.fillWidth: true
            theme: root.theme
            text: root.trays.reminderKeepTitle
            secondaryFill: "transparent"
            secondaryForeground: root.look.ink
            secondaryStroke: root.look.scheduleStroke
            onClicked: root.trays.dismiss()
        }
    }
}
