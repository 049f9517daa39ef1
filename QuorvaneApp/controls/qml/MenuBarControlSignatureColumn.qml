import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// One column of the signed-contract footer: its small label over a 64-point zone with a dotted baseline.
Column {
    id: root

    required property ViewTheme theme
    required property string label
    default property alias content: zone.data

    spacing: 1

    Text {
        text: root.label.toUpperCase()
        font.family: root.theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.DemiBold
        font.letterSpacing: 0.9
        color: root.theme.secondary
        Accessible.ignored: true
    }

    Item {
        id: zone
        width: root.width
        height: MenuBarControlsStyles.signatureZoneHeight
        clip: true

        Row {
            z: -1
            y: zone.height / 2 + 13
            spacing: 3.2

            // qmllint disable unqualified
            Repeater {
                model: Math.floor(zone.width / 4.6)

                Rectangle {
                    width: 1.4
                    height: 1
                    radius: 0.5
                    color: MenuBarControlsStyles.faded(root.theme.secondary, 0.64)
                }
            }
            // qmllint enable unqualified
        }
    }
}
