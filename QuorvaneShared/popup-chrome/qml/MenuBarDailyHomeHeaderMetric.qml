import QtQuick
import Quorvane.UiKit

// A compact capsule with a glowing symbol and a value, such as the streak and XP of the header.
Item {
    id: root

    required property ViewTheme theme
    property string systemImage
    // The tint in the dark scheme and in the light one.
    property color color: "white"
    property color lightColor: "black"
    property string value
    property string accessibleLabel
    readonly property color tint: theme.isDark ? root.color : root.lightColor

    implicitWidth: row.implicitWidth + 2 * PopupHeaderStyles.metricHorizontalPadding
    implicitHeight: PopupHeaderStyles.metricHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: PopupHeaderStyles.metricCapsule(root.tint, root.theme.isDark)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: PopupHeaderStyles.metricSpacing

        Item {
            width: PopupHeaderStyles.metricSymbolSize + 2
            height: width
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                anchors.centerIn: parent
                width: parent.width + 4
                height: width
                radius: width / 2
                color: PopupHeaderStyles.metricGlow(root.tint)
                opacity: 0.45
            }

            SymbolImage {
                anchors.centerIn: parent
                symbol: root.systemImage
                side: parent.width
                tint: root.tint
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.value
            font.family: root.theme.fontFamily
            font.pixelSize: PopupHeaderStyles.metricValueSize
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.ignored: true
        }
    }
}
