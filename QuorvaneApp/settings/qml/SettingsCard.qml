import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The popup's rounded card: a translucent fill and a hairline border drawn inside its edge, the content padded
// 16 points (less `verticalInset` at the top and the bottom, which may be negative).
Item {
    id: root

    required property ViewTheme theme
    property int cornerRadius: SettingsStyles.cardRadius
    property bool showsBorder: true
    property int verticalInset: 0
    readonly property settingsLook look: SettingsStyles.look(theme.isDark)
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * (SettingsStyles.cardPadding + verticalInset)

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.look.cardFill
        border.width: root.showsBorder ? 1 : 0
        border.color: root.look.cardBorder
    }

    Column {
        id: column
        x: SettingsStyles.cardPadding
        y: SettingsStyles.cardPadding + root.verticalInset
        width: root.width - 2 * SettingsStyles.cardPadding
        spacing: 0
    }
}
