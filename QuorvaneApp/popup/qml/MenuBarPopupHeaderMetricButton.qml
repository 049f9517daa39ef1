import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The streak or XP figure of the home header as a button: the figure's capsule, shaded on hover and press.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property menuBarPopupHeaderMetric metric

    focusPolicy: Qt.NoFocus
    padding: 0
    hoverEnabled: true
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    Accessible.role: Accessible.Button
    Accessible.name: metric.buttonName
    Accessible.description: metric.accessibleText
    Accessible.onPressAction: root.clicked()

    contentItem: MenuBarDailyHomeHeaderMetric {
        theme: root.theme
        systemImage: root.metric.symbol
        color: root.metric.darkColor
        lightColor: root.metric.lightColor
        value: root.metric.value
        accessibleLabel: root.metric.accessibleText
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "black"
        opacity: root.down ? PopupButtonStyles.pressShade : (root.hovered ? PopupButtonStyles.hoverShade : 0)
    }

    PopupChromeTooltip {
        theme: root.theme
        title: root.metric.tooltip
        shown: root.hovered
        y: root.height + PopupButtonStyles.tooltipGap
        x: (root.width - width) / 2
    }
}
