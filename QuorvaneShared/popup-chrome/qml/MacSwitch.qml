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
    implicitWidth: glyph.implicitWidth
    implicitHeight: glyph.implicitHeight
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    contentItem: MacSwitchGlyph {
        id: glyph
        theme: root.theme
        isOn: root.checked
        size: root.size
        enabled: root.enabled
    }
}
