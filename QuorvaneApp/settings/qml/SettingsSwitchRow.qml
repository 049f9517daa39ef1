import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// A settings switch with its title; a disabled row greys its title and takes no changes. The row reports the wanted
// value and never flips itself: it shows what its owner reports back.
Column {
    id: root

    required property ViewTheme theme
    required property string title
    required property bool isOn
    property bool isEnabled: true
    property bool showsDivider: false
    property string detail: ""
    property bool showsDetail: false
    property settingsProtection protection
    readonly property settingsLook look: theme.settings

    signal toggled(bool isOn)

    Item {
        width: parent.width
        height: Math.max(label.implicitHeight, toggle.implicitHeight) + 20

        Text {
            id: label
            anchors.left: parent.left
            anchors.right: mark.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            color: root.isEnabled ? root.theme.primary : root.theme.secondary
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        SettingsProtectionMark {
            id: mark
            anchors.right: toggle.left
            anchors.rightMargin: visible ? 14 : 0
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            protection: root.protection
        }

        MacSwitch {
            id: toggle
            objectName: root.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            size: MacSwitchSizing.Compact
            checkable: false
            checked: root.isOn
            enabled: root.isEnabled
            text: root.title
            onClicked: root.toggled(!root.isOn)
        }
    }

    Text {
        objectName: root.objectName + "Detail"
        visible: root.showsDetail
        width: parent.width
        bottomPadding: 10
        text: root.detail
        wrapMode: Text.WordWrap
        font.family: root.theme.fontFamily
        font.pixelSize: 11
        color: root.theme.secondary
    }

    SettingsDivider {
        visible: root.showsDivider
        color: root.look.tintedDivider
    }
}
