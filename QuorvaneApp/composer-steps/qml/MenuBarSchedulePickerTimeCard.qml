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
    readonly property color ink: theme.ink

    signal fieldChosen(int field, int value)

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 28
    radius: 18
    color: MenuBarControlStepStyles.white(0.16)
    border.width: 1
    border.color: MenuBarControlStepStyles.ink(theme.ink, 0.06)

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
            model: [MenuBarScheduleTimeField.Hour, MenuBarScheduleTimeField.Minute]
            SpinBox {
                id: field
                required property int index
                required property int modelData
                objectName: root.label + "Field" + index
                anchors.verticalCenter: parent.verticalCenter
                width: 54
                from: 0
                to: modelData === MenuBarScheduleTimeField.Hour ? 23 : 59
                value: root.fields.length > index ? root.fields[index] : 0
                editable: true
                wrap: true
                font.family: root.theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                textFromValue: (value, locale) => Number(value).toLocaleString(locale, "f", 0).padStart(2, "0")
                Accessible.name: root.label + ", " + (root.fieldNames.length > index ? root.fieldNames[index] : "")
                onValueModified: root.fieldChosen(modelData, value)
                rightPadding: 14

                // Drawn in the card's own colours: the platform's field is white whatever the scheme.
                background: Rectangle {
                    implicitWidth: 54
                    implicitHeight: 30
                    radius: 8
                    color: MenuBarControlStepStyles.ink(root.theme.ink, 0.06)
                    border.width: field.activeFocus ? 2 : 1
                    border.color: MenuBarControlStepStyles.ink(root.theme.ink, field.activeFocus ? 0.3 : 0.1)
                }
                contentItem: TextInput {
                    text: field.displayText
                    font: field.font
                    color: root.ink
                    selectionColor: MenuBarControlStepStyles.ink(root.theme.ink, 0.2)
                    selectedTextColor: root.ink
                    horizontalAlignment: Qt.AlignHCenter
                    verticalAlignment: Qt.AlignVCenter
                    readOnly: !field.editable
                    validator: field.validator
                    inputMethodHints: Qt.ImhDigitsOnly
                }
                up.indicator: SymbolImage {
                    x: field.width - width - 4
                    y: field.height / 2 - height - 1
                    symbol: "chevron.up"
                    side: 8
                    tint: root.ink
                    opacity: field.up.pressed ? 0.5 : 0.8
                }
                down.indicator: SymbolImage {
                    x: field.width - width - 4
                    y: field.height / 2 + 1
                    symbol: "chevron.down"
                    side: 8
                    tint: root.ink
                    opacity: field.down.pressed ? 0.5 : 0.8
                }
            }
        }
    }
}
