import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Holds one confirmation: it slides down 6 points into place as it fades in, and takes no room while hidden.
Item {
    id: root

    required property ViewTheme theme
    property bool isShown: false
    default property alias content: holder.data
    readonly property int duration: MenuBarControlComposerStyles.confirmationDuration(theme.reducesMotion)

    visible: isShown
    implicitHeight: isShown ? holder.childrenRect.height : 0

    Item {
        id: holder
        width: root.width
        height: childrenRect.height
        opacity: root.isShown ? 1 : 0
        y: root.isShown ? 0 : -6

        Behavior on opacity {
            NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic }
        }
    }
}
