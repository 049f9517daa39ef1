import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// One row of a card: its title and optional detail on the leading side, a control on the trailing side, and a
// divider below unless it is the last row.
Item {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property string title
    property string detail
    property bool showsDivider: false
    property alias trailing: trailingHolder.data

    // A little tighter than a desktop row, so that five browsers, the message and the buttons fit the page.
    implicitHeight: line.height + 14 + (showsDivider ? 1 : 0)

    Item {
        id: line
        x: 4
        y: 7
        width: root.width - 8
        height: Math.max(texts.height, trailingHolder.height)

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.detail.length > 0 ? 3 : 0

            Text {
                text: root.title
                font.family: root.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.look.primaryText
            }
            Text {
                objectName: "rowDetail"
                visible: root.detail.length > 0
                text: root.detail
                font.family: root.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.look.secondaryText
            }
        }

        Item {
            id: trailingHolder
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    MacOnboardingDivider {
        visible: root.showsDivider
        x: 4
        y: line.y + line.height + 7
        width: root.width - 4
        look: root.look
    }
}
