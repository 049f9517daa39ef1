import QtQuick
import Quorvane.UiKit

// The rounded card that groups content on the popup's pages: a translucent fill, an optional tint over it and an
// optional border inside its edge, around content padded on every side.
Item {
    id: root

    required property ViewTheme theme
    property real cornerRadius: MenuBarPopupChromeStyles.cardCornerRadius
    property color tint: "transparent"
    property bool showsBorder: true
    property real padding: MenuBarPopupChromeStyles.cardPadding
    readonly property popupSurfaceLook look: MenuBarPopupChromeStyles.card(theme.isDark)
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.look.fill
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.tint
        border.width: root.showsBorder ? 1 : 0
        border.color: root.look.border
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
