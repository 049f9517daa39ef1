import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The popup's icon button: a hover plate (or shading of a label with its own shape), a press response and a
// delayed tooltip under the button.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    property string symbol
    property real symbolSize: 17
    property string tooltip
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight: where the tooltip sits under the button.
    property int tooltipAlignment: Qt.AlignHCenter
    property real labelSize: 40
    // True for a label with a shape of its own (`shapeColor`): it is shaded on hover and press instead of getting
    // a hover plate.
    property bool shadesExistingLabel: false
    property color shapeColor: "transparent"
    property color symbolColor: look.foreground
    readonly property popupChromeButtonLook look: theme.chromeButton
    readonly property alias state: buttonState

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 0
    implicitWidth: labelSize
    implicitHeight: labelSize
    opacity: down && !shadesExistingLabel ? PopupButtonStyles.pressedPlainOpacity : 1
    scale: down ? PopupButtonStyles.pressedScale : 1

    Behavior on scale {
        NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
    }

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    onHoveredChanged: hovered ? buttonState.pointerEntered() : buttonState.pointerLeft()
    onDownChanged: down ? buttonState.pressBegan() : buttonState.pressEnded()

    PopupChromeButtonState {
        id: buttonState
        clock: root.clock
        hasTooltip: root.tooltip.length > 0
    }

    background: Rectangle {
        visible: !root.shadesExistingLabel
        radius: PopupButtonStyles.plateRadius
        color: root.look.hoverPlate
        opacity: buttonState.isHovered ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: root.theme.motion.hover; easing.type: Easing.OutCubic }
        }
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.shapeColor
        }

        SymbolImage {
            anchors.centerIn: parent
            symbol: root.symbol
            side: root.symbolSize
            tint: root.symbolColor
        }

        Rectangle {
            anchors.fill: parent
            visible: root.shadesExistingLabel
            radius: width / 2
            color: "black"
            opacity: root.down ? PopupButtonStyles.pressShade : (buttonState.isHovered ? PopupButtonStyles.hoverShade : 0)

            Behavior on opacity {
                NumberAnimation { duration: root.theme.motion.hover; easing.type: Easing.OutCubic }
            }
        }
    }

    PopupChromeTooltip {
        theme: root.theme
        title: root.tooltip
        shown: buttonState.showsTooltip
        y: root.height + PopupButtonStyles.tooltipGap
        x: root.tooltipAlignment === Qt.AlignLeft ? 0
            : (root.tooltipAlignment === Qt.AlignRight ? root.width - width : (root.width - width) / 2)
    }
}
