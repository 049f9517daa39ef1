import QtQuick
import Quorvane.UiKit
import Quorvane.Social

// The validity left of the partner code: a thin track with a fill as wide as the fraction left.
Item {
    id: root

    required property ViewTheme theme
    property real fraction: 0
    readonly property menuBarSocialLook look: theme.social

    implicitHeight: 6
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.look.barTrack
    }

    Rectangle {
        objectName: "partnerCodeBarFill"
        width: root.width * Math.max(0, Math.min(1, root.fraction))
        height: parent.height
        radius: height / 2
        color: root.look.barFill
    }
}
