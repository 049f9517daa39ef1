import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The websites of a control: an entry for one domain at a time, the chosen sites as chips, and sites of earlier
// controls to pick again.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarControlScopeStep step
    readonly property color ink: theme.ink

    spacing: 12

    Rectangle {
        width: parent.width
        height: entryRow.implicitHeight + 20
        radius: 18
        color: MenuBarControlStepStyles.white(0.18)
        border.width: 1
        border.color: MenuBarControlStepStyles.ink(root.theme.ink, 0.07)

        Row {
            id: entryRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            TextField {
                id: field
                objectName: "scopeSiteField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - addButton.width - parent.spacing
                text: root.step.pendingSite
                placeholderText: root.step.prompt
                placeholderTextColor: MenuBarControlStepStyles.ink(root.theme.ink, 0.45)
                color: root.ink
                font.family: root.theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Medium
                background: null
                focus: root.step.isInputFocused
                Accessible.role: Accessible.EditableText
                Accessible.name: root.step.addAccessibleName
                onTextEdited: root.step.pendingSite = text
                onAccepted: root.step.addPendingSite()
                onActiveFocusChanged: root.step.isInputFocused = activeFocus
            }

            AbstractButton {
                id: addButton
                objectName: "scopeAddButton"
                anchors.verticalCenter: parent.verticalCenter
                enabled: !root.step.isAddDisabled
                focusPolicy: Qt.StrongFocus
                padding: 4
                onClicked: root.step.addPendingSite()
                Accessible.role: Accessible.Button
                Accessible.name: root.step.addAccessibleName
                contentItem: Row { // qmllint disable deferred-property-id
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "plus"
                        side: 13
                        tint: addLabel.color
                    }
                    Text {
                        id: addLabel
                        text: root.step.addTitle
                        font.family: root.theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: addButton.enabled ? root.ink : MenuBarControlStepStyles.ink(root.theme.ink, 0.45)
                    }
                }
            }
        }
    }

    Text {
        objectName: "scopeValidationMessage"
        width: parent.width
        visible: root.step.hasValidationMessage
        text: root.step.validationMessage
        font.family: root.theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: root.theme.destructive
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    ControlWrapLayout {
        objectName: "scopeChips"
        width: parent.width
        height: implicitHeight
        visible: root.step.chips.length > 0
        horizontalSpacing: 8
        verticalSpacing: 8

        Repeater {
            model: root.step.chips
            MenuBarSiteChip {
                required property menuBarScopeSite modelData
                theme: root.theme
                site: modelData
                onRemoveRequested: root.step.removeSite(modelData.domain)
            }
        }
    }

    MenuBarControlScopeRecentRow {
        width: parent.width
        visible: root.step.visibleRecentSites.length > 0
        theme: root.theme
        step: root.step
    }
}
