import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One chosen site: its icon, its name and, unless it is locked, a remove button.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarScopeSite site
    readonly property color ink: theme.ink

    signal removeRequested

    implicitWidth: row.implicitWidth + 9 + (site.isRemovable ? 6 : 10)
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: MenuBarControlStepStyles.white(0.2)
    border.width: 1
    border.color: MenuBarControlStepStyles.ink(theme.ink, 0.07)
    Accessible.role: Accessible.Grouping
    Accessible.name: site.displayName

    Row {
        id: row
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7

        MenuBarSiteIcon {
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            domain: root.site.domain
            displayName: root.site.displayName
            side: 18
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.site.displayName
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.ink
            maximumLineCount: 1
        }

        AbstractButton {
            objectName: "siteChipRemove"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.site.isRemovable
            width: 18
            height: 18
            focusPolicy: Qt.StrongFocus
            onClicked: root.removeRequested()
            Accessible.role: Accessible.Button
            Accessible.name: root.site.actionAccessibleName
            background: Rectangle {
                radius: 9
                color: MenuBarControlStepStyles.ink(root.theme.ink, 0.08)
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    side: 8
                    tint: root.ink
                }
            }
        }
    }
}
