import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Recap

// The recap's XP page: fireworks behind the score gauge (or the XP total), the headline and detail line, the XP
// bar and the actions.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapXPPageModel page

    MenuBarDailyRecapFireworksLayer {
        anchors.fill: parent
        page: root.page
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: MenuBarDailyRecapStyles.pageSidePadding
        anchors.rightMargin: MenuBarDailyRecapStyles.pageSidePadding
        anchors.bottomMargin: MenuBarDailyRecapStyles.pageBottomPadding
        spacing: 0

        Item { Layout.fillHeight: true }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 238

            MenuBarDailyRecapXPArtwork {
                id: artwork
                objectName: "xpArtwork"
                anchors.centerIn: parent
                theme: root.theme
                page: root.page
            }
        }

        MenuBarDailyRecapRevealItem {
            Layout.fillWidth: true
            Layout.preferredHeight: headline.implicitHeight
            reveal: root.page.headline
            hiddenOffset: 14

            Text {
                id: headline
                objectName: "xpHeadline"
                width: parent.width
                text: root.page.headlineText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarDailyRecapStyles.headlineSize
                font.weight: Font.Bold
                font.letterSpacing: -0.5
                color: root.theme.primary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        MenuBarDailyRecapRevealItem {
            Layout.fillWidth: true
            Layout.topMargin: 7
            Layout.preferredHeight: detail.implicitHeight
            reveal: root.page.detail
            hiddenOffset: 12

            Text {
                id: detail
                objectName: "xpDetail"
                width: parent.width
                text: root.page.detailText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarDailyRecapStyles.bodySize
                font.weight: Font.Medium
                color: root.theme.secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 12 }

        MenuBarDailyRecapRevealItem {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.implicitHeight
            reveal: root.page.bar
            hiddenOffset: 14

            MenuBarDailyRecapXPBar {
                id: bar
                objectName: "xpBar"
                width: parent.width
                theme: root.theme
                page: root.page
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 12 }

        MenuBarDailyRecapActions {
            Layout.fillWidth: true
            theme: root.theme
            actions: root.page.actions
        }
    }

    MenuBarDailyRecapTransferPill {
        visible: root.page.hasScore
        theme: root.theme
        page: root.page
        launchSlot: artwork.pillLaunchSlot
        landingSlot: bar.pillLandingSlot
    }
}
