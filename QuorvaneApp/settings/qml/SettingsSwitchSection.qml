import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// A titled settings card: the title in small capitals with the lock at its end when the card is protected, and the
// card around the rows.
Column {
    id: root

    required property ViewTheme theme
    required property string title
    property settingsProtection protection
    readonly property settingsLook look: theme.settings
    default property alias content: card.content

    spacing: 6

    Item {
        width: parent.width
        height: heading.implicitHeight

        Text {
            id: heading
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.capitalization: Font.AllUppercase
            color: root.theme.secondary
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }

        SettingsProtectionMark {
            objectName: root.objectName + "Protection"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            protection: root.protection
        }
    }

    PopupCard {
        id: card
        width: parent.width
        theme: root.theme
        verticalInset: -5
    }
}
