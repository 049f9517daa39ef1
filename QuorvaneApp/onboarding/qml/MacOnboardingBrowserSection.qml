import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// "Browser access" with its refresh button, above one switch row per supported browser.
MacOnboardingSetupSection {
    id: root

    required property ViewTheme theme
    required property MacOnboardingBrowserAccessModel model

    header: Item {
        width: root.width - 8
        height: 24

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "BROWSER ACCESS"
            font.family: root.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.look.secondaryText
        }

        AbstractButton {
            objectName: "refreshButton"
            anchors.right: parent.right
            width: 28
            height: 24
            enabled: root.model.isRefreshEnabled
            opacity: enabled ? 1 : 0.5
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Refresh"
            Accessible.onPressAction: root.model.refresh()
            onClicked: root.model.refresh()

            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: "arrow.clockwise"
                    side: 12
                    tint: root.look.secondaryText
                }
            }
        }
    }

    Repeater {
        model: root.model.rows

        Item {
            id: entry

            required property int index
            required property string title
            required property string detail
            required property bool isOn
            required property bool isEnabled
            required property bool showsDivider
            required property string accessibleName

            objectName: "browserRow" + index
            // See the file's note on the linter.
            // qmllint disable unqualified
            width: root.width - 24
            height: row.implicitHeight

            MacOnboardingSetupRow {
                id: row
                width: parent.width
                theme: root.theme
                look: root.look
                title: entry.title
                detail: entry.detail
                showsDivider: entry.showsDivider

                trailing: MacSwitch {
                    objectName: "browserSwitch" + entry.index
                    theme: root.theme
                    size: MacSwitchSizing.Regular
                    checkable: false
                    checked: entry.isOn
                    enabled: entry.isEnabled
                    text: entry.accessibleName
                    onClicked: root.model.setBrowserOn(entry.index, !entry.isOn)
                }
            }
            // qmllint enable unqualified
        }
    }
}
