import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Recap

// The recap's header: the close button at the leading edge and the step indicator centred, one capsule per step.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapFlowModel viewModel

    signal closeClicked

    implicitHeight: 38

    AbstractButton {
        id: close
        objectName: "closeRecapButton"
        width: 38
        height: 38
        focusPolicy: Qt.StrongFocus
        opacity: down ? 0.7 : 1
        Accessible.role: Accessible.Button
        Accessible.name: root.viewModel.closeName
        Accessible.onPressAction: root.closeClicked()
        Keys.onReturnPressed: root.closeClicked()
        onClicked: root.closeClicked()

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.09)
            border.width: close.visualFocus ? 2 : 1
            border.color: close.visualFocus ? root.theme.primary : Qt.rgba(1, 1, 1, 0.12)
        }

        contentItem: Item {
            MenuBarDailyRecapGlyphShape {
                anchors.centerIn: parent
                glyph: MenuBarDailyRecapGlyphs.Cross
                side: 13
                tint: root.theme.primary
            }
        }
    }

    Row {
        objectName: "stepIndicator"
        anchors.centerIn: parent
        width: 164
        spacing: 6
        Accessible.ignored: true

        Repeater {
            model: root.viewModel.indicatorOpacities

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: Rectangle {
                required property real modelData

                width: root.viewModel.indicatorCapsuleWidth
                height: 4
                radius: 2
                color: root.theme.primary
                opacity: modelData

                Behavior on opacity { NumberAnimation { duration: root.viewModel.indicatorMotion.duration; easing: root.viewModel.indicatorMotion.easing } }
            }
            // qmllint enable unqualified
        }
    }
}
