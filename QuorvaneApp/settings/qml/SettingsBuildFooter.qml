import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The build line under the last card; the text can be selected and copied.
TextEdit {
    id: root

    required property ViewTheme theme
    required property string build

    text: build
    readOnly: true
    selectByMouse: true
    horizontalAlignment: TextEdit.AlignHCenter
    font.family: root.theme.fontFamily
    font.pixelSize: 10
    font.weight: Font.Medium
    color: root.theme.secondary
    opacity: 0.72
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
