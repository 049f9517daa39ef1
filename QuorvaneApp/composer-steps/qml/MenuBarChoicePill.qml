import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// One option of a step as a wide card: symbol, title and detail, a radio mark, an optional "RECOMMENDED" badge on
// the top edge, and the option's settings inside the same card. It only reports clicks; the caller chooses.
Item {
    id: root

    required property ViewTheme theme
    property string symbolName
    property string title
    property string detail
    property bool isSelected: false
    property bool isCompact: false
    property bool showsRecommendedBadge: false
    property bool adaptsSelectionToAppearance: false
    readonly property menuBarChoicePillLook look: theme.composer.choicePill(isSelected, adaptsSelectionToAppearance)
    default property alias configuration: configurationHolder.data

    signal clicked

    implicitHeight: option.implicitHeight + configurationHolder.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: root.look.cardFill
    }

    AbstractButton {
        id: option
        objectName: "choicePillButton"
        width: parent.width
        focusPolicy: Qt.StrongFocus
        leftPadding: 14
        rightPadding: 14
        topPadding: root.isCompact ? 8 : 14
        bottomPadding: topPadding
        onClicked: root.clicked()
        Accessible.role: Accessible.RadioButton
        Accessible.name: root.detail.length > 0 ? root.title + ", " + root.detail : root.title
        Accessible.description: MenuBarControlStepStyles.recommendedHint(root.showsRecommendedBadge)
        Accessible.checkable: true
        Accessible.checked: root.isSelected

        contentItem: Row {
            spacing: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: root.look.iconCircle
                SymbolImage {
                    anchors.centerIn: parent
                    symbol: root.symbolName
                    side: 16
                    tint: root.look.foreground
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: option.availableWidth - 30 - 22 - 2 * 12
                spacing: 3
                Text {
                    width: parent.width
                    text: root.title
                    font.family: root.theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: root.look.foreground
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: root.detail.length > 0
                    text: root.detail
                    font.family: root.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: root.look.detail
                    wrapMode: Text.WordWrap
                }
            }

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.look.radioSymbol
                side: 20
                tint: root.look.foreground
            }
        }
    }

    Item {
        id: configurationHolder
        y: option.height
        width: parent.width
        implicitHeight: childrenRect.height
    }

    Rectangle {
        objectName: "choicePillRecommendedBadge"
        visible: root.showsRecommendedBadge
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: -9
        width: badgeText.implicitWidth + 14
        height: badgeText.implicitHeight + 8
        radius: height / 2
        color: MenuBarControlStepStyles.recommendedFill()
        Accessible.ignored: true
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: MenuBarControlStepStyles.recommendedTitle()
            font.family: root.theme.fontFamily
            font.pixelSize: 9
            font.weight: Font.Bold
            color: MenuBarControlStepStyles.recommendedInk()
        }
    }
}
