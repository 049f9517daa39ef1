import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The end-date pill: the title, then the date between chevrons that move it by a day. A click on the date opens
// the month grid.
Rectangle {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property MenuBarDatePillModel pill
    readonly property menuBarDatePillLook pillLook: theme.datePill

    implicitHeight: content.implicitHeight + 24
    implicitWidth: content.implicitWidth + 32
    radius: 18
    color: look.pillFill
    border.width: 1
    border.color: look.pillBorder

    Row {
        id: content
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - controls.width - parent.spacing
            text: root.pill.title
            textFormat: Text.PlainText
            font.family: root.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.pillLook.ink
            elide: Text.ElideRight
        }

        Row {
            id: controls
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            MenuBarPillChevronButton {
                objectName: "datePillBack"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                symbol: "chevron.left"
                text: root.pill.backAccessibleName
                enabled: root.pill.canStepBackward
                tint: root.pill.canStepBackward ? root.pillLook.chevron : root.pillLook.disabledChevron
                onClicked: root.pill.stepSelection(-1)
            }

            AbstractButton {
                id: dateField
                objectName: "datePillDate"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 96
                implicitHeight: 24
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.ComboBox
                Accessible.name: root.pill.accessibleName
                Accessible.description: root.pill.formattedSelection
                onClicked: picker.openAtSelection()

                background: Rectangle {
                    radius: 10
                    color: dateField.down || picker.opened ? root.pillLook.pressedFill : "transparent"
                    border.width: dateField.visualFocus ? 1 : 0
                    border.color: root.pillLook.chevron
                }
                contentItem: Text {
                    text: root.pill.formattedSelection
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: root.theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 13
                    color: root.pillLook.ink
                }
            }

            MenuBarPillChevronButton {
                objectName: "datePillForward"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                symbol: "chevron.right"
                text: root.pill.forwardAccessibleName
                tint: root.pillLook.chevron
                onClicked: root.pill.stepSelection(1)
            }
        }
    }

    MenuBarDatePickerPopup {
        id: picker
        theme: root.theme
        look: root.look
        pill: root.pill
        x: root.width - width
        y: root.height + 6
    }
}
