import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The popup header's "Day" / "Month" control on the home route. It only reports the chosen period.
Rectangle {
    id: root

    required property ViewTheme theme
    /// "day" or "month".
    required property string selection
    readonly property menuBarDailyHomeLook look: theme.home

    signal selected(string period)

    objectName: "dailyHomePeriodPicker"
    implicitWidth: 138
    implicitHeight: 36
    radius: height / 2
    color: look.periodTrack
    border.width: 1
    border.color: look.periodBorder
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Period")

    Rectangle {
        id: highlight
        y: 3
        height: parent.height - 6
        width: (parent.width - 6) / 2
        x: 3 + (root.selection === MenuBarDailyHomeLooks.periods[1] ? width : 0)
        radius: height / 2
        color: root.look.periodSelection
        Behavior on x {
            SpringAnimation { spring: 5; damping: 0.5; duration: root.theme.motion.selection }
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 3

        Repeater {
            model: MenuBarDailyHomeLooks.periods
            delegate: AbstractButton {
                id: segment
                required property string modelData
                required property int index
                // qmllint disable unqualified
                width: (root.width - 6) / 2
                // qmllint enable unqualified
                height: 30
                focusPolicy: Qt.TabFocus
                text: MenuBarDailyHomeLooks.periodTitles[index]
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                // qmllint disable unqualified
                Accessible.selected: root.selection === modelData
                onClicked: root.selected(modelData)
                // qmllint enable unqualified
                Accessible.onPressAction: segment.clicked()
                Keys.onSpacePressed: segment.clicked()
                contentItem: Text {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // qmllint disable unqualified
                    font.family: root.theme.fontFamily
                    color: root.selection === segment.modelData ? root.theme.primary : root.theme.secondary
                    // qmllint enable unqualified
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    font.underline: segment.activeFocus
                }
            }
        }
    }
}
