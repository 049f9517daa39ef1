import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The review step's signature pad: a rounded field to sign in with the pointer, a dashed baseline, a clear button
// once signed, and a note under it.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlCommitSignatureStep step
    property real padHeight: 172
    readonly property color secondaryInk: MenuBarControlStepStyles.ink(theme.ink, 0.55)

    spacing: 12

    Item {
        id: pad
        objectName: "signaturePad"
        width: parent.width
        height: root.padHeight
        Accessible.role: Accessible.Canvas
        Accessible.name: root.step.accessibleName
        Accessible.description: root.step.accessibleHint

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: MenuBarControlStepStyles.white(0.18)
            border.width: root.step.borderWidth
            border.color: MenuBarControlStepStyles.ink(root.theme.ink, root.step.borderOpacity)
        }

        MenuBarSignatureBaseline {
            x: 12
            y: pad.height * 2 / 3
            width: Math.max(pad.width - 24, 0)
            color: MenuBarControlStepStyles.ink(root.theme.ink, 0.3)
        }

        SignatureDrawingView {
            objectName: "signatureDrawingView"
            anchors.fill: parent
            step: root.step
            inkColor: MenuBarControlStepStyles.ink(root.theme.ink, 0.9)
        }

        Text {
            anchors.centerIn: parent
            opacity: root.step.hasSignatureInk ? 0 : 1
            visible: opacity > 0
            text: root.step.placeholder
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.secondaryInk
            Behavior on opacity {
                NumberAnimation { duration: MenuBarControlStepStyles.fadeDuration(root.theme.reducesMotion) }
            }
        }

        AbstractButton {
            objectName: "signatureClearButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 24
            height: 24
            visible: root.step.isSigned
            focusPolicy: Qt.StrongFocus
            onClicked: root.step.clearSignature()
            Accessible.role: Accessible.Button
            Accessible.name: root.step.clearAccessibleName
            background: Rectangle {
                radius: 12
                color: MenuBarControlStepStyles.white(0.18)
                border.width: 1
                border.color: MenuBarControlStepStyles.ink(root.theme.ink, 0.08)
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    side: 10
                    tint: root.secondaryInk
                }
            }
        }
    }

    Text {
        x: 2
        width: parent.width - 4
        text: root.step.note
        font.family: root.theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.secondaryInk
        wrapMode: Text.WordWrap
    }
}
