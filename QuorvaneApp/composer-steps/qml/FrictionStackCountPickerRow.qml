import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One friction of the pool: a click on the row or its switch turns it on or off; a wait or a breath that is on
// shows its settings behind "Customize".
Rectangle {
    id: root

    required property ViewTheme theme
    required property FrictionStackCountPicker picker
    required property frictionStackRow row
    readonly property frictionStackRowLook look: theme.composer.frictionRow(row.isSelected)

    implicitHeight: content.implicitHeight
    radius: 14
    color: look.fill
    border.width: 1
    border.color: look.border

    Column {
        id: content
        width: parent.width

        AbstractButton {
            id: mainLine
            objectName: "frictionRow_" + root.row.option
            width: parent.width
            implicitHeight: Math.max(56, line.implicitHeight + 20)
            focusPolicy: Qt.StrongFocus
            onClicked: root.picker.toggleOption(root.row.option)
            Accessible.role: Accessible.CheckBox
            Accessible.name: root.row.title
            Accessible.checkable: true
            Accessible.checked: root.row.isSelected

            Row {
                id: line
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                spacing: 12

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: root.look.symbolCapsule
                    SymbolImage {
                        anchors.centerIn: parent
                        symbol: root.row.symbolName
                        side: 17
                        tint: root.look.symbol
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: line.width - 36 - 36 - toggle.width - 3 * line.spacing
                    spacing: 3
                    Text {
                        width: parent.width
                        text: root.row.title
                        font.family: root.theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: root.look.title
                    }
                    Text {
                        width: parent.width
                        text: root.row.detail
                        font.family: root.theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: root.look.detail
                        wrapMode: Text.WordWrap
                    }
                }

                AbstractButton {
                    objectName: "frictionPreview_" + root.row.option
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.picker.openPreview(root.row.option)
                    Accessible.role: Accessible.Button
                    Accessible.name: root.row.previewAccessibleName
                    ToolTip.text: root.row.previewAccessibleName
                    ToolTip.visible: hovered
                    contentItem: Item {
                        SymbolImage {
                            anchors.centerIn: parent
                            symbol: "play.circle.fill"
                            side: 18
                            tint: MenuBarControlStepStyles.ink(root.theme.ink, 0.72)
                        }
                    }
                }

                MacSwitch {
                    id: toggle
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    text: root.row.title
                    checked: root.row.isSelected
                    onToggled: root.picker.setOption(root.row.option, checked)
                }
            }
        }

        MenuBarControlConfiguration {
            x: 12
            width: parent.width - 24
            visible: root.row.showsCustomize
            theme: root.theme
            look: root.theme.composer
            accessibleName: root.row.customizeAccessibleName
            cornerRadius: 14

            MenuBarInlineFrictionSettings {
                width: parent.width
                theme: root.theme
                texts: root.picker.settingsTexts
                isBreath: root.row.isBreath
                waitSeconds: root.row.waitSeconds
                breathCount: root.row.breathCount
                increasesOverTime: root.row.increasesOverTime
                waitSecondOptions: root.picker.waitSecondOptions
                breathCountOptions: root.picker.breathCountOptions
                onWaitChosen: seconds => root.picker.setWaitSeconds(root.row.option, seconds)
                onBreathsChosen: count => root.picker.setBreathCount(root.row.option, count)
                onIncreaseToggled: isOn => root.picker.setIncreasesOverTime(root.row.option, isOn)
            }
        }
    }
}
