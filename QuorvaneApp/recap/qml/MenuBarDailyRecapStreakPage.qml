import QtQuick
import QtQuick.Layouts
import Quorvane.UiKit
import Quorvane.Recap

// The recap's first page: the flame with the streak number, the headline and sentence, the week strip and the
// actions, revealed one after another.
Item {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapStreakPageModel page

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: MenuBarDailyRecapStyles.pageSidePadding
        anchors.rightMargin: MenuBarDailyRecapStyles.pageSidePadding
        anchors.bottomMargin: MenuBarDailyRecapStyles.pageBottomPadding
        spacing: 0

        Item { Layout.fillHeight: true }

        MenuBarDailyRecapFlameArtwork {
            objectName: "flameArtwork"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 248
            theme: root.theme
            flame: root.page.flame
        }

        MenuBarDailyRecapRevealItem {
            Layout.fillWidth: true
            Layout.preferredHeight: headline.implicitHeight
            reveal: root.page.headline
            hiddenOffset: 14

            Text {
                id: headline
                objectName: "streakHeadline"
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
            Layout.preferredHeight: quote.implicitHeight
            reveal: root.page.quote
            hiddenOffset: 12

            Text {
                id: quote
                objectName: "streakQuote"
                width: parent.width
                text: root.page.quoteText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                lineHeight: 1.1
                font.family: root.theme.fontFamily
                font.pixelSize: MenuBarDailyRecapStyles.bodySize
                font.weight: Font.Medium
                color: root.theme.secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 14 }

        MenuBarDailyRecapRevealItem {
            Layout.fillWidth: true
            Layout.preferredHeight: strip.implicitHeight
            reveal: root.page.week
            hiddenOffset: 14

            MenuBarDailyRecapWeekStrip {
                id: strip
                objectName: "weekStrip"
                width: parent.width
                theme: root.theme
                page: root.page
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 14 }

        MenuBarDailyRecapActions {
            Layout.fillWidth: true
            theme: root.theme
            actions: root.page.actions
        }
    }
}
