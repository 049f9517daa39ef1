import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// "Control impact": for friction and for overrides, how many attempts to open a site ended in a session.
PopupCard {
    id: root

    required property list<menuBarDailyHomeFunnel> funnels

    objectName: "dailyHomeImpactCard"
    cornerRadius: 20
    padding: 16
    spacing: 12

    Text {
        text: qsTr("Control impact")
        font.family: root.theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: root.theme.primary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        width: root.contentWidth
        wrapMode: Text.WordWrap
        text: qsTr("Make apps harder to open by stacking more Frictions or choosing a stronger Override.")
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Repeater {
        model: root.funnels
        delegate: MenuBarDailyHomeJourneyFunnel {
            required property menuBarDailyHomeFunnel modelData
            // qmllint disable unqualified
            width: root.contentWidth
            theme: root.theme
            // qmllint enable unqualified
            funnel: modelData
        }
    }
}
