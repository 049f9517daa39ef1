import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The popup's text button: a primary (filled) or secondary capsule.
AbstractButton {
    id: root

    required property ViewTheme theme
    property bool isPrimary: false
    // Zero hugs the padded label.
    property real fixedWidth: 0
    readonly property popupActionButtonLook look: theme.actionButton
    property color primaryFill: look.primaryFill
    property color primaryForeground: look.primaryText
    property color secondaryFill: look.secondaryFill
    property color secondaryForeground: look.secondaryText
    property color secondaryStroke: look.secondaryOutline
    readonly property color fill: isPrimary ? primaryFill : secondaryFill

    focusPolicy: Qt.NoFocus
    leftPadding: isPrimary ? PopupButtonStyles.primaryHorizontalPadding : PopupButtonStyles.secondaryHorizontalPadding
    rightPadding: leftPadding
    topPadding: PopupButtonStyles.actionVerticalPadding
    bottomPadding: PopupButtonStyles.actionVerticalPadding
    implicitWidth: fixedWidth > 0 ? fixedWidth : implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : PopupButtonStyles.disabledOpacity
    scale: down ? PopupButtonStyles.pressedScale : 1

    Behavior on scale {
        NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
    }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: PopupButtonStyles.actionFontSize
        font.weight: Font.DemiBold
        color: root.isPrimary ? root.primaryForeground : root.secondaryForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: root.down ? PopupButtonStyles.pressedFill(root.fill) : root.fill
        border.width: 1
        border.color: root.isPrimary ? root.look.primaryOutline : root.secondaryStroke
    }
}
