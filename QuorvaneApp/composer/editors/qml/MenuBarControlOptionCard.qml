import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One choice card: icon, title and description, the selection mark and, when asked, the "RECOMMENDED" badge.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property menuBarControlOptionRow row
    readonly property menuBarControlOptionCardLook cardLook: look.optionCard(row.isSelected,
        row.adaptsSelectionToAppearance)

    objectName: "option-" + row.kind + "-" + row.option
    implicitHeight: Math.max(56, content.implicitHeight + 24)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.accessibleDescription

    background: Rectangle {
        radius: 18
        color: root.cardLook.fill
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.cardLook.focusBorder : root.cardLook.border
    }

    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: content
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                color: root.cardLook.badgeFill

                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.row.symbolName
                    side: 15
                    tint: root.cardLook.ink
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - 22 - 2 * parent.spacing
                spacing: 3

                Row {
                    spacing: 8

                    Text {
                        text: root.row.title
                        font.family: root.theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: root.cardLook.ink
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.row.showsRecommendedBadge
                        width: badge.implicitWidth + 10
                        height: badge.implicitHeight + 4
                        radius: height / 2
                        color: root.cardLook.badgeFill

                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: MenuBarControlStepStyles.recommendedTitle()
                            font.family: root.theme.fontFamily
                            font.pixelSize: 9
                            font.weight: Font.Bold
                            font.letterSpacing: 0.6
                            color: root.cardLook.detailInk
                        }
                    }
                }

                Text {
                    width: parent.width
                    text: root.row.detail
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: root.cardLook.detailInk
                    wrapMode: Text.WordWrap
                }
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 11
                color: root.cardLook.markFill
                border.width: 1.5
                border.color: root.cardLook.markBorder

                SymbolImage {
                    anchors.centerIn: parent
                    visible: root.row.isSelected
                    symbol: "checkmark"
                    side: 12
                    tint: root.cardLook.markInk
                }
            }
        }
    }
}
