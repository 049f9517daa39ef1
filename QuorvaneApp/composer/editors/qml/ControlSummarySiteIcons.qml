import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// Qt 6.4's linter does not see that the delegates and components of this file share its ids.
// qmllint disable unqualified

// The limited sites inside the summary sentence: up to four favicons, "+N" for the rest, and the sentence's
// punctuation right after them.
Row {
    id: root

    required property ViewTheme theme
    required property controlSummaryViewFragment fragment
    required property real fontSize

    topPadding: fragment.topPadding
    spacing: 0

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7

        Repeater {
            model: root.fragment.siteDomains

            SiteFaviconView {
                required property string modelData
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                domain: modelData
                displayName: root.fragment.siteNames[index]
                size: root.fragment.iconSize
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.fragment.overflowText.length > 0
            text: root.fragment.overflowText
            font.family: root.theme.fontFamily
            font.pixelSize: root.fontSize
            font.weight: root.fragment.isSemibold ? Font.DemiBold : Font.Medium
            color: root.fragment.color
        }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.fragment.trailingPunctuation.length > 0
        leftPadding: root.fragment.punctuationOffset
        text: root.fragment.trailingPunctuation
        font.family: root.theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: root.fragment.isSemibold ? Font.DemiBold : Font.Medium
        color: root.fragment.color
    }
}
