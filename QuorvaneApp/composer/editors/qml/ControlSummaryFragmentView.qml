import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Composer

// One word of the summary sentence, or the favicons of its sites; a button with a dotted underline when the value
// can be edited.
AbstractButton {
    id: root

    required property ViewTheme theme
    required property ControlSummaryViewModel summary
    required property controlSummaryViewFragment modelData
    required property real progress
    readonly property controlAnimatedFragmentAppearance motion: summary.motion(modelData.isAnimated, progress)

    objectName: modelData.id
    padding: 0
    enabled: modelData.isButton
    focusPolicy: modelData.takesFocus ? Qt.StrongFocus : Qt.NoFocus
    opacity: modelData.opacity * motion.opacity
    transform: Translate { y: root.motion.offsetY }
    Accessible.role: modelData.isButton ? Accessible.Button : Accessible.StaticText
    Accessible.name: modelData.accessibleName
    Accessible.description: modelData.isButton ? summary.editHint : ""
    onClicked: summary.editValue(modelData.progressAnchor)

    background: Rectangle {
        radius: 4
        color: "transparent"
        border.width: root.visualFocus ? 1 : 0
        border.color: root.summary.dottedUnderline
    }

    // The content carries no ids: an id inside a control's content item would create it before the delegate's
    // inputs are set.
    contentItem: Item {
        implicitWidth: root.modelData.isSiteIcons ? children[1].implicitWidth : children[0].implicitWidth
        implicitHeight: root.modelData.isSiteIcons ? children[1].implicitHeight : children[0].implicitHeight

        Text {
            visible: !root.modelData.isSiteIcons
            text: root.modelData.text
            textFormat: Text.PlainText
            font.family: root.theme.fontFamily
            font.pixelSize: root.summary.fontSize
            font.weight: root.modelData.isSemibold ? Font.DemiBold : Font.Medium
            font.underline: root.modelData.isUnderlined
            color: root.modelData.color
        }

        ControlSummarySiteIcons {
            visible: root.modelData.isSiteIcons
            theme: root.theme
            fragment: root.modelData
            fontSize: root.summary.fontSize
        }

        Shape {
            visible: root.modelData.isButton
            anchors.left: parent.left
            anchors.right: parent.right
            y: parent.height + 2

            ShapePath {
                strokeColor: root.summary.dottedUnderline
                strokeWidth: 1
                strokeStyle: ShapePath.DashLine
                dashPattern: [0.5, 3]
                capStyle: ShapePath.RoundCap
                fillColor: "transparent"
                startX: 0
                startY: 0
                PathLine { x: root.width; y: 0 }
            }
        }
    }
}
