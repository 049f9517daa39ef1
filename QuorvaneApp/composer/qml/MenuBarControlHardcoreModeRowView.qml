import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The hardcore mode card of the access step; clicking it opens the hardcore mode settings. While hardening is on
// its notice rises in and then the highlighter sweeps over the words that matter.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarControlHardcoreModeRow row
    property real noticeReveal: row.noticeProgress
    property real highlightSweep: row.highlightProgress

    objectName: "Control Hardcore mode settings"
    focusPolicy: Qt.StrongFocus
    padding: 14
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: row.configure()
    Accessible.role: Accessible.Button
    Accessible.name: row.accessibleName
    Accessible.description: row.accessibleHint
    Accessible.onPressAction: row.configure()

    Behavior on noticeReveal {
        enabled: root.row.isNoticeAnimated
        NumberAnimation { duration: root.row.noticeDuration; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
    }
    Behavior on highlightSweep {
        enabled: root.row.isHighlightAnimated
        NumberAnimation { duration: root.row.highlightDuration; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: 18
        color: root.look.pillFill
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.look.focusedFieldBorder : root.look.rowBorder
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            SymbolImage {
                symbol: "shield.lefthalf.filled"
                side: 17
                tint: root.look.ink
            }
            Text {
                objectName: "hardcoreRowTitle"
                Layout.fillWidth: true
                text: root.row.title
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: root.look.ink
                elide: Text.ElideRight
            }
            Text {
                visible: !root.row.isOn
                text: root.row.offText
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                color: root.look.secondaryInk
            }
            SymbolImage {
                symbol: "chevron.right"
                side: 11
                tint: root.look.secondaryInk
            }
        }

        HardcoreModeNoticeItem {
            objectName: "hardcoreNotice"
            Layout.fillWidth: true
            Layout.leftMargin: -5
            Layout.rightMargin: -5
            Layout.preferredHeight: implicitHeight
            visible: root.row.isOn
            fragments: root.row.noticeFragments
            fontFamily: root.theme.fontFamily
            fontSize: 13
            textColor: root.look.secondaryInk
            strokeColor: root.row.strokeColor
            progress: root.highlightSweep
            opacity: 0.18 + 0.82 * root.noticeReveal
            transform: Translate { y: (1 - root.noticeReveal) * 8 }
        }
    }
}
