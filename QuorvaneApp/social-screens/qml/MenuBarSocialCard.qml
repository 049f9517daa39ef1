import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// A card of the Social tab: a rounded panel whose children stack from the top inside its padding.
Rectangle {
    id: root

    required property ViewTheme theme
    default property alias content: column.data
    property alias spacing: column.spacing
    readonly property menuBarSocialLook look: MenuBarSocialStyles.look(theme.isDark)

    implicitHeight: column.implicitHeight + 2 * MenuBarSocialStyles.cardPadding
    radius: MenuBarSocialStyles.cardRadius
    color: look.cardFill
    border.width: 1
    border.color: look.cardBorder

    Column {
        id: column
        x: MenuBarSocialStyles.cardPadding
        y: MenuBarSocialStyles.cardPadding
        width: root.width - 2 * MenuBarSocialStyles.cardPadding
        spacing: 12
    }
}
