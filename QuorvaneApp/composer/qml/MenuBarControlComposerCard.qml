import QtQuick
import Quorvane.Composer

// A card of the composer page: a soft fill with a hairline border, rounded; its content sets its height.
Rectangle {
    id: root

    required property menuBarControlComposerLook look
    property real padding: 14
    default property alias content: body.data

    implicitHeight: body.implicitHeight + 2 * padding
    color: look.cardFill
    border.width: 1
    border.color: look.cardBorder

    Column {
        id: body
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12
    }
}
