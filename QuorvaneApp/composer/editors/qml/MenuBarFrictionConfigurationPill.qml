import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// One friction's settings: bare rows when embedded in an option's settings, else inside an expanded choice card
// with the friction's icon, title and description.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarFrictionConfigurationPillModel pill
    property bool isEmbedded: false

    implicitHeight: isEmbedded ? embedded.implicitHeight : card.implicitHeight

    MenuBarFrictionConfigurationRows {
        id: embedded
        width: parent.width
        visible: root.isEmbedded
        theme: root.theme
        look: root.look
        pill: root.pill
    }

    MenuBarExpandedChoiceCard {
        id: card
        objectName: "frictionConfigurationCard"
        width: parent.width
        visible: !root.isEmbedded
        theme: root.theme
        symbolName: root.pill.symbolName
        title: root.pill.title
        detail: root.pill.detail

        MenuBarFrictionConfigurationRows {
            width: parent.width
            theme: root.theme
            look: root.look
            pill: root.pill
        }
    }
}
