import QtQuick
import QtQuick.Controls
import Quorvane.Social
import Quorvane.UiKit

// The partner invite step's row while the invite link is loading, or when it cannot be shown.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarPartnerInviteStepLook look
    required property string text
    required property bool showsSpinner

    height: row.implicitHeight + 28
    radius: 18
    color: look.noticeFill
    border.width: 1
    border.color: look.noticeStroke

    Row {
        id: row
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        BusyIndicator {
            visible: root.showsSpinner
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: MenuBarPopupTrayStyles.loadingIndicatorSize
            implicitHeight: MenuBarPopupTrayStyles.loadingIndicatorSize
            padding: 0
            palette.dark: root.theme.secondary
            palette.text: root.theme.secondary
            running: visible
            Accessible.ignored: true
        }

        Text {
            width: parent.width - (root.showsSpinner ? MenuBarPopupTrayStyles.loadingIndicatorSize + 10 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            wrapMode: Text.WordWrap
            color: root.theme.secondary
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
