import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The tray editor of one part of a draft's timing: its title and close button, the route's editor, and "Done",
// which writes that part back.
Column {
    id: root

    required property ViewTheme theme
    required property MenuBarSchedulePicker picker
    readonly property color ink: theme.ink

    spacing: 18

    Item {
        width: parent.width
        height: Math.max(titleText.implicitHeight, 28)

        Text {
            id: titleText
            objectName: "schedulePickerTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.picker.title
            font.family: root.theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: root.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AbstractButton {
            objectName: "schedulePickerClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            focusPolicy: Qt.StrongFocus
            onClicked: root.picker.close()
            Accessible.role: Accessible.Button
            Accessible.name: root.picker.closeAccessibleName
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    side: 12
                    tint: root.ink
                }
            }
        }
    }

    MenuBarSchedulePickerEditor {
        width: parent.width
        theme: root.theme
        picker: root.picker
    }

    Item {
        width: parent.width
        height: done.implicitHeight

        PopupActionButton {
            id: done
            objectName: "schedulePickerDone"
            anchors.right: parent.right
            theme: root.theme
            isPrimary: true
            enabled: root.picker.isDoneEnabled
            text: root.picker.doneTitle
            Accessible.name: text
            onClicked: root.picker.commit()
        }
    }
}
