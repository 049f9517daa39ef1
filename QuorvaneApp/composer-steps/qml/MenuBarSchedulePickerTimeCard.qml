import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// "From" or "To": hour and minute fields that step from the keyboard, on a rounded card.
Rectangle {
    id: root

    required property ViewTheme theme
    property string label
    property list<int> fields
    property list<string> fieldNames
    readonly property color ink: MenuBarControlStepStyles.ink(theme.isDark, 1)

    signal fieldChosen(int field, int value)

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 28
    radius: 18
    color: MenuBarControlStepStyles.white(0.16)
    border.width: 1
    border.color: MenuBarControlStepStyles.ink(theme.isDark, 0.06)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 2
            text: root.label
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.ink
        }

        Repeater {
            model: 2
            SpinBox {
                required property int index
                objectName: root.label + "Field" + index
                anchors.verticalCenter: parent.verticalCenter
                width: 54
                from: 0
                to: index === 0 ? 23 : 59
                value: root.fields.length > index ? root.fields[index] : 0
                editable: true
                wrap: true
                font.family: root.theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                textFromValue: (value, locale) => Number(value).toLocaleString(locale, "f", 0).padStart(2, "0")
                Accessible.name: root.label + ", " + (root.fieldNames.length > index ? root.fieldNames[index] : "")
                onValueModified: root.fieldChosen(index, value)
            }
        }
    }
}
