import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The two halves of a stepper, up and down; the arrow keys step as well.
Rectangle {
    id: root

    required property ViewTheme theme
    property string accessibleName
    property bool canIncrement: false
    property bool canDecrement: false
    readonly property color ink: MenuBarControlStepStyles.ink(theme.ink, 0.8)

    signal increment
    signal decrement

    implicitWidth: 22
    implicitHeight: 30
    radius: 6
    color: theme.composer.stepperFill
    border.width: 1
    border.color: MenuBarControlStepStyles.ink(theme.ink, 0.12)
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: accessibleName
    Accessible.onIncreaseAction: if (root.canIncrement) root.increment()
    Accessible.onDecreaseAction: if (root.canDecrement) root.decrement()
    Keys.onUpPressed: if (root.canIncrement) root.increment()
    Keys.onDownPressed: if (root.canDecrement) root.decrement()

    Column {
        anchors.fill: parent
        Repeater {
            model: 2
            AbstractButton {
                id: half
                required property int index
                width: root.width
                height: root.height / 2
                focusPolicy: Qt.NoFocus
                enabled: index === 0 ? root.canIncrement : root.canDecrement
                objectName: index === 0 ? "stepperIncrement" : "stepperDecrement"
                onClicked: index === 0 ? root.increment() : root.decrement()
                Accessible.ignored: true
                contentItem: Text {
                    text: half.index === 0 ? "\u25B4" : "\u25BE"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 11
                    color: root.ink
                    opacity: half.enabled ? 1 : 0.3
                }
            }
        }
    }
}
