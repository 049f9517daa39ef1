import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup
import Quorvane.Composer

// One control's card: its name and status, its summary sentence, and the way into its details (or, once its
// timed goal has run out, the restart menu). The row's fields come from the list's roles.
PopupCard {
    id: root

    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property string openControlName
    required property string restartSymbol
    required property string controlId
    required property string name
    required property bool isCompleted
    required property string statusText
    required property string statusSymbol
    required property ControlSummaryViewModel summary
    required property string restartTitle
    required property string openAccessibleName

    signal openDetails
    signal restart

    objectName: "controlRow-" + name
    cornerRadius: MenuBarControlsStyles.listCardRadius

    Column {
        id: column
        width: parent.width
        spacing: MenuBarControlsStyles.rowSpacing

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, pill.height)
            Accessible.role: Accessible.Button
            Accessible.name: root.openAccessibleName
            Accessible.onPressAction: root.openDetails()

            Text {
                id: title
                width: parent.width - pill.width - 8
                text: root.name
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarControlsStyles.titleFontSize
                font.weight: Font.DemiBold
                color: root.theme.primary
                Accessible.ignored: true
            }

            MenuBarControlStatusPill {
                id: pill
                anchors.right: parent.right
                y: title.baselineOffset - textBaseline
                theme: root.theme
                isCompleted: root.isCompleted
                statusText: root.statusText
                statusSymbol: root.statusSymbol
            }

            TapHandler {
                onTapped: root.openDetails()
            }
        }

        Item {
            width: parent.width
            height: Math.max(sentence.implicitHeight, trailing.height)

            MenuBarControlSummaryLine {
                id: sentence
                objectName: "controlSummary"
                width: parent.width - trailing.width - 12
                anchors.bottom: parent.bottom
                theme: root.theme
                summary: root.summary
                onOpenDetails: root.openDetails()
            }

            Item {
                id: trailing
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: MenuBarControlsStyles.trailingButtonSize
                height: MenuBarControlsStyles.trailingButtonSize

                MenuBarControlOpenButton {
                    anchors.fill: parent
                    visible: !root.isCompleted
                    theme: root.theme
                    accessibleName: root.openControlName
                    onClicked: root.openDetails()
                }

                MenuBarNativeActionMenuButton {
                    objectName: "restartMenu"
                    anchors.fill: parent
                    visible: root.isCompleted
                    theme: root.theme
                    clock: root.clock
                    interaction: root.interaction
                    primarySymbol: root.restartSymbol
                    canRestart: true
                    restartTitle: root.restartTitle
                    onRestartChosen: root.restart()
                }
            }
        }
    }
}
