import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// A leaderboard entry's place: a medal for the first three ranks, "#" and the rank after them.
Item {
    id: root

    required property ViewTheme theme
    required property bool showsMedal
    required property color medalColor
    required property string rankText
    required property string accessibleName

    width: 32
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showsMedal
        symbol: "medal.fill"
        side: 18
        tint: root.medalColor
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.showsMedal
        text: root.rankText
        font.family: "monospace"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: root.theme.secondary
    }
}
