import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// "Recently chosen": the sites of earlier controls not chosen yet, each a button that adds it; the row scrolls.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlScopeStep step
    readonly property color ink: theme.ink

    spacing: 8

    Text {
        text: root.step.recentTitle
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: MenuBarControlStepStyles.ink(root.theme.ink, 0.55)
    }

    Flickable {
        width: parent.width
        height: 32
        contentWidth: recentRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: recentRow
            spacing: 8

            Repeater {
                model: root.step.visibleRecentSites
                AbstractButton {
                    id: recent
                    required property menuBarScopeSite modelData
                    objectName: "scopeRecent_" + modelData.domain
                    height: 32
                    leftPadding: 10
                    rightPadding: 10
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.step.addRecentSite(modelData.domain)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.actionAccessibleName
                    background: Rectangle {
                        radius: height / 2
                        color: MenuBarControlStepStyles.white(0.2)
                    }
                    contentItem: Row {
                        spacing: 7
                        MenuBarSiteIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            theme: root.theme
                            domain: recent.modelData.domain
                            displayName: recent.modelData.displayName
                            side: 18
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: recent.modelData.displayName
                            font.family: root.theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: root.ink
                        }
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "plus.circle"
                            side: 13
                            tint: root.ink
                        }
                    }
                }
            }
        }
    }
}
