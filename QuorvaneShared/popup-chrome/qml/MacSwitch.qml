import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The app's own on/off switch. Its text is never drawn; assistive technologies read it as the switch's name.
AbstractButton {
    id: root

    required property ViewTheme theme
    property int size: MacSwitchSizing.Compact

    checkable: true
    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    contentItem: MacSwitchGlyph {
        theme: root.theme
        isOn: root.checked
        size: root.size
        enabled: root.enabled
    }
}
