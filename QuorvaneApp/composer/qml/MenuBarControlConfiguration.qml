import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// A settings card that hangs under an option card (square top corners, rounded bottom ones). It shows its content
// always, never, or behind a "Customize" disclosure; with neither it takes no room at all.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    property string accessibleName
    property real cornerRadius: 18
    property bool showsDisclosure: true
    // While set, the owner decides the expansion: clicks only ask it to change.
    property alias followsOwner: expansion.followsOwner
    property alias ownerExpansion: expansion.ownerExpansion
    readonly property alias isExpanded: expansion.isExpanded
    default property alias content: body.data

    signal ownerExpansionRequested(bool isExpanded)

    implicitHeight: column.implicitHeight
    clip: true

    Behavior on implicitHeight {
        NumberAnimation {
            duration: MenuBarControlComposerStyles.expansionDuration(root.theme.reducesMotion)
            easing.type: Easing.OutCubic
        }
    }

    MenuBarControlConfigurationState {
        id: expansion
        onOwnerExpansionRequested: isExpanded => root.ownerExpansionRequested(isExpanded)
    }

    // One translucent layer with its top corners cut off square: two overlapping fills would darken the overlap.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            y: -root.cornerRadius
            width: parent.width
            height: parent.height + root.cornerRadius
            radius: root.cornerRadius
            color: root.look.settingsFill
        }
    }

    Column {
        id: column
        x: 12
        width: root.width - 24

        AbstractButton {
            objectName: "configurationDisclosure"
            width: parent.width
            height: visible ? Math.max(40, implicitContentHeight) : 0
            visible: root.showsDisclosure
            focusPolicy: Qt.StrongFocus
            onClicked: expansion.toggle()
            Accessible.role: Accessible.Button
            Accessible.name: root.accessibleName
            Accessible.description: expansion.accessibleValue
            Accessible.onPressAction: expansion.toggle()

            contentItem: Item {
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: expansion.disclosureTitle
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: root.look.ink
                }
                SymbolImage {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.right"
                    side: 10
                    tint: root.look.ink
                    rotation: expansion.chevronRotation

                    Behavior on rotation {
                        NumberAnimation { duration: MenuBarControlComposerStyles.expansionDuration(root.theme.reducesMotion) }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: visible ? body.implicitHeight + 6 : 0
            visible: expansion.isExpanded

            Column {
                id: body
                width: parent.width
            }
        }
    }
}
