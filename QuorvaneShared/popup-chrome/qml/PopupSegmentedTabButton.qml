import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// One segment of a segmented tab row; the row draws the track and the selection indicator.
AbstractButton {
    id: root

    required property ViewTheme theme
    property bool isSelected: false
    property int fontSize: 12
    readonly property popupSegmentedTabLook look: theme.segmentedTab

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    scale: down ? PopupButtonStyles.pressedScale : 1

    Behavior on scale {
        NumberAnimation { duration: root.theme.motion.press; easing.type: Easing.OutCubic }
    }

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: isSelected
    Accessible.onPressAction: root.clicked()

    contentItem: Text {
        text: root.text
        font.family: root.theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: Font.DemiBold
        color: root.isSelected ? root.look.selectedText : root.look.unselectedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter

        Behavior on color {
            ColorAnimation { duration: root.theme.motion.selection; easing.type: Easing.OutCubic }
        }
    }
}
