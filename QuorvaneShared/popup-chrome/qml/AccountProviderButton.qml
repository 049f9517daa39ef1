import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// A full-width sign-in capsule with the provider's mark and name: filled for the primary provider, outlined for the
// other, with "Used last time" on its corner for the provider used last. While the provider's sign-in runs, the
// loading indicator the screen places in it stands in for the mark.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property string symbol
    required property bool isPrimary
    required property bool isLoading
    required property bool showsLastUsedBadge
    required property color fillColor
    required property color outlineColor
    required property color labelColor
    property color focusOutlineColor: outlineColor
    property int fontSize: 14
    property real pressedScale: 1
    /// Whether the mark and the name shrink with the capsule on a press.
    property bool scalesContent: false
    /// The press scale's easing in milliseconds; zero snaps.
    property int pressDuration: 0
    /// The primary ink of the scheme the badge sits in, where that is not the theme's own.
    property color badgeInk: theme.primary
    /// The indicator shown in the mark's place while the sign-in runs.
    default property alias loadingIndicator: mark.data

    padding: 0
    z: showsLastUsedBadge ? 1 : 0
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    // Plain children rather than the control's background and content: those are built late, and the indicator's
    // place must exist when the screen's indicator is handed in.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.fillColor
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.focusOutlineColor : root.outlineColor
        scale: root.down ? root.pressedScale : 1

        Behavior on scale {
            enabled: root.pressDuration > 0
            NumberAnimation { duration: root.pressDuration; easing.type: Easing.OutCubic }
        }
    }

    Item {
        anchors.fill: parent
        scale: root.down && root.scalesContent ? root.pressedScale : 1

        Row {
            anchors.centerIn: parent
            spacing: 8

            Item {
                id: mark
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter

                SymbolImage {
                    visible: !root.isLoading
                    symbol: root.symbol
                    side: 14
                    tint: root.labelColor
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.family: root.theme.fontFamily
                font.pixelSize: root.fontSize
                font.weight: Font.DemiBold
                color: root.labelColor
            }
        }
    }

    AccountLastUsedBadge {
        objectName: "lastUsedBadge"
        visible: root.showsLastUsedBadge
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -8
        anchors.topMargin: -8
        theme: root.theme
        primaryInk: root.badgeInk
        isPrimary: root.isPrimary
    }
}
