import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Popup

// One journey's funnel: attempts on the left narrowing to started sessions on the right, a count over each half.
Column {
    id: root

    required property ViewTheme theme
    required property menuBarDailyHomeFunnel funnel
    readonly property menuBarDailyHomeLook look: theme.home

    spacing: 9
    Accessible.role: Accessible.Grouping
    Accessible.name: funnel.title

    Item {
        width: parent.width
        height: title.implicitHeight

        Text {
            id: title
            text: root.funnel.title
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.theme.primary
        }
        Text {
            anchors.right: parent.right
            anchors.baseline: title.baseline
            visible: root.funnel.abandonedText.length > 0
            textFormat: Text.StyledText
            text: "<b>" + root.funnel.abandonedText + "</b>" + qsTr(" of attempts abandoned")
            font.family: root.theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.Medium
            color: root.theme.secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: root.funnel.abandonedText + qsTr(" of attempts abandoned")
        }
    }

    MenuBarDailyHomeFunnelFlow {
        width: parent.width
        height: 64
        theme: root.theme
        funnel: root.funnel
        isFriction: root.funnel.isFriction
    }

    Row {
        width: parent.width
        Repeater {
            model: ["Opened app", root.funnel.completedCaption]
            delegate: Text {
                // qmllint disable unqualified
                required property string modelData
                width: root.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.theme.secondary
                // qmllint enable unqualified
            }
        }
    }
}
