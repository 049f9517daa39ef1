import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The daily home's navigation bar: back, the shown day or month with a link back to the current one, forward.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyHomeViewModel model

    objectName: "dailyHomeNavigation"
    implicitHeight: Math.max(32, titleBlock.implicitHeight)

    MenuBarDailyHomeChevronButton {
        objectName: "dailyHomeBack"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        symbol: "chevron.left"
        text: qsTr("Previous")
        enabled: root.model.canMoveBackward
        onClicked: root.model.moveBackward()
    }

    Column {
        id: titleBlock
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 2 * (32 + 8)
        spacing: 3

        Text {
            objectName: "dailyHomeTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.title
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 13
            elide: Text.ElideRight
            font.family: root.theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: root.theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AbstractButton {
            id: back
            objectName: "dailyHomeReturn"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.model.isAtCurrent
            focusPolicy: Qt.TabFocus
            text: root.model.returnTitle
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: back.clicked()
            Keys.onSpacePressed: back.clicked()
            onClicked: root.model.returnToCurrent()
            contentItem: Text {
                text: back.text
                font.family: root.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.underline: back.activeFocus
                color: root.theme.secondary
            }
        }
    }

    MenuBarDailyHomeChevronButton {
        objectName: "dailyHomeForward"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        symbol: "chevron.right"
        text: qsTr("Next")
        enabled: root.model.canMoveForward
        onClicked: root.model.moveForward()
    }
}
