import QtQuick
import Quorvane.UiKit

// The rounded card that groups content on every page of the popup: the scheme's translucent fill, an optional tint
// over it and an optional border inside its edge over both, around a column of content padded on every side
// (less `verticalInset` at the top and the bottom, which may be negative).
Item {
    id: root

    required property ViewTheme theme
    property real cornerRadius: MenuBarPopupChromeStyles.cardCornerRadius
    property color tint: "transparent"
    property bool showsBorder: true
    property real padding: MenuBarPopupChromeStyles.cardPadding
    property real verticalInset: 0
    property alias spacing: body.spacing
    readonly property real contentWidth: width - 2 * padding
    default property alias content: body.data

    implicitHeight: body.implicitHeight + 2 * (padding + verticalInset)

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.theme.card.fill
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.tint
        border.width: root.showsBorder ? 1 : 0
        border.color: root.theme.card.border
    }

    Column {
        id: body
        x: root.padding
        y: root.padding + root.verticalInset
        width: root.contentWidth
    }
}
