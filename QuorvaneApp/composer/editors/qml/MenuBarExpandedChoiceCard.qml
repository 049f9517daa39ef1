import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// A settings card: an icon badge with a title and an optional description, a divider, then the content placed
// inside it. Takes the full width it is given and grows with its description.
Rectangle {
    id: root

    required property ViewTheme theme
    required property string symbolName
    required property string title
    property string detail
    default property alias content: body.data
    readonly property menuBarExpandedChoiceCardLook look: theme.composer.expandedChoiceCard
    readonly property real padding: MenuBarFrictionConfigurationPillStyles.cardPadding

    implicitHeight: column.implicitHeight + 2 * padding
    radius: MenuBarFrictionConfigurationPillStyles.cardCornerRadius
    color: look.fill
    border.width: 1
    border.color: look.border

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12

        Row {
            width: parent.width
            spacing: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: MenuBarFrictionConfigurationPillStyles.badgeSide
                height: width
                radius: width / 2
                color: root.look.badgeFill
                border.width: 1
                border.color: root.look.badgeBorder

                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.symbolName
                    side: 15
                    tint: root.look.badgeInk
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - MenuBarFrictionConfigurationPillStyles.badgeSide - parent.spacing
                spacing: 3

                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: root.look.ink
                    wrapMode: Text.WordWrap
                }

                Text {
                    width: parent.width
                    visible: root.detail.length > 0
                    text: root.detail
                    textFormat: Text.PlainText
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: root.look.detailInk
                    wrapMode: Text.WordWrap
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: root.look.divider
        }

        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }
}
