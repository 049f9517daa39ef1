import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Composer

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// A labelled row of value chips that picks one integer; chips that do not fit beside the label scroll sideways.
RowLayout {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    property alias label: presets.label
    property alias values: presets.values
    property alias value: presets.value
    property alias suffix: presets.suffix
    property alias showsMinutes: presets.showsMinutes

    signal selected(int value)

    spacing: 12
    Layout.minimumHeight: 40

    MenuBarConfigurationPresetRowModel {
        id: presets
    }

    Text {
        Layout.fillWidth: true
        Layout.minimumWidth: 44
        text: root.label
        textFormat: Text.PlainText
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.look.ink
        elide: Text.ElideRight
    }

    Flickable {
        Layout.preferredWidth: Math.min(chips.implicitWidth, root.width - 44 - root.spacing)
        Layout.preferredHeight: 40
        contentWidth: chips.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: chips
            height: 40
            spacing: 6

            Repeater {
                model: presets.chips

                AbstractButton {
                    id: chip
                    required property menuBarConfigurationPresetChip modelData
                    // See the file's note on the linter.
                    // qmllint disable unqualified
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: Math.max(40, implicitContentWidth + 18)
                    implicitHeight: 40
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.selected(modelData.value)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.accessibleName
                    Accessible.checkable: true
                    Accessible.checked: modelData.isSelected

                    contentItem: Text {
                        text: chip.modelData.title
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: root.theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: root.look.ink
                    }
                    background: Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: chip.implicitContentHeight + 10
                        radius: height / 2
                        color: chip.modelData.isSelected ? root.look.chipSelectedFill : root.look.chipFill
                        border.width: 1
                        border.color: root.look.chipBorder
                    }
                }
            }
        }
    }
}
