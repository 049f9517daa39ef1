import QtQuick
import Quorvane.UiKit

// Sample screen: a challenge link as a QR code, and the fallback for a text that cannot be encoded.
Row {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property string link

    spacing: 24

    MenuBarQRCode {
        objectName: "code"
        width: 180
        height: 180
        theme: root.theme
        value: root.link
        accessibleLabel: "Challenge QR code"
    }

    MenuBarQRCode {
        objectName: "fallback"
        width: 180
        height: 180
        theme: root.theme
        value: ""
        accessibleLabel: "Invite QR code"
    }
}
