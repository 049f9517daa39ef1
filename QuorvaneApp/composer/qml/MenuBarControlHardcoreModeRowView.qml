import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The hardcore mode card of the access step; clicking it opens the hardcore mode settings. While hardening is on
// its notice rises in, sharpening out of a blur, and then the highlighter sweeps over the words that matter. With
// the retired mindful pause as the override the card is dimmed and cannot be opened.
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
    enabled: row.isOffered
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
        opacity: root.row.contentOpacity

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
                objectName: "hardcoreRowStatus"
                visible: text.length > 0
                text: root.row.statusText
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                color: root.look.secondaryInk
            }
            SymbolImage {
                visible: root.row.isOffered
                symbol: "chevron.right"
                side: 11
                tint: root.look.secondaryInk
            }
        }

        HardcoreModeNoticeTextRenderer {
            objectName: "hardcoreNotice"
            Layout.fillWidth: true
            Layout.leftMargin: -5
            Layout.rightMargin: -5
            Layout.preferredHeight: implicitHeight
            visible: root.row.showsNotice
            fragments: root.row.noticeFragments
            fontFamily: root.theme.fontFamily
            fontSize: 13
            textColor: root.look.secondaryInk
            strokeColor: root.row.strokeColor
            progress: root.highlightSweep
            opacity: root.row.noticeOpacity(root.noticeReveal)
            transform: Translate { y: root.row.noticeDrop(root.noticeReveal) }
            blurRadius: root.row.noticeBlurRadius(root.noticeReveal)
        }

        Text {
            objectName: "hardcoreRowUnavailable"
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.row.unavailableText
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            color: root.look.secondaryInk
            wrapMode: Text.WordWrap
        }
    }
}
