import QtQuick
import QtQuick.Shapes
import Quorvane.UiKit
import Quorvane.Recap

// The XP page's picture: the score inside its gauge of four rings, with the place under it where the pill waits
// before it flies; or, without a score, the sparkles over the XP total.
MenuBarDailyRecapRevealItem {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapXPPageModel page
    /// A point under the score where the pill waits before it flies.
    readonly property Item pillLaunchSlot: launchSlot

    reveal: page.artwork
    hiddenOffset: 18
    implicitWidth: 272
    implicitHeight: 236

    Shape {
        objectName: "scoreGlow"
        visible: root.page.hasScore
        anchors.centerIn: parent
        width: 268
        height: 268
        scale: 0.76 + 0.24 * rings.progress

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 134; centerY: 134; centerRadius: 134
                focalX: 134; focalY: 134; focalRadius: 12
                GradientStop { position: 0; color: MenuBarDailyRecapStyles.withOpacity(MenuBarDailyRecapStyles.mistBlue, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc { centerX: 134; centerY: 134; radiusX: 134; radiusY: 134; startAngle: 0; sweepAngle: 360 }
        }
    }

    Item {
        id: rings
        objectName: "scoreRings"
        property real progress: root.page.ringProgress.level

        visible: root.page.hasScore
        anchors.centerIn: parent
        width: 200
        height: 200
        opacity: root.page.rings.level
        scale: root.page.rings.isVisible ? 1 : 0.72

        Behavior on progress { NumberAnimation { duration: root.page.ringProgress.duration; easing: root.page.ringProgress.easing } }
        Behavior on opacity { NumberAnimation { duration: root.page.rings.duration; easing: root.page.rings.easing } }
        Behavior on scale { NumberAnimation { duration: root.page.rings.duration; easing: root.page.rings.easing } }

        Repeater {
            model: root.page.arcs

            // qmllint disable unqualified
            // Qt 6.4's linter does not see that a delegate shares this file's ids.
            delegate: MenuBarDailyRecapScoreRing {
                required property menuBarDailyRecapScoreArc modelData

                anchors.centerIn: parent
                theme: root.theme
                arc: modelData
                progress: rings.progress
            }
            // qmllint enable unqualified
        }
    }

    MenuBarDailyRecapTransferToken {
        objectName: "largeScore"
        visible: root.page.hasScore
        anchors.centerIn: parent
        theme: root.theme
        numberText: root.page.displayedScoreText
        suffix: root.page.scoreSuffix
        opacity: root.page.score.level
        scale: root.page.score.isVisible ? 1 : 0.62
        Accessible.role: Accessible.StaticText
        Accessible.name: root.page.displayedScoreText

        Behavior on opacity { NumberAnimation { duration: root.page.score.duration; easing: root.page.score.easing } }
        Behavior on scale { NumberAnimation { duration: root.page.score.duration; easing: root.page.score.easing } }
    }

    Item {
        id: launchSlot
        objectName: "pillLaunchSlot"
        x: root.width / 2
        y: root.height / 2 + root.page.pillLaunchDrop
    }

    Column {
        visible: !root.page.hasScore
        anchors.centerIn: parent
        spacing: 9
        Accessible.role: Accessible.StaticText
        Accessible.name: root.page.totalAccessibleName

        MenuBarDailyRecapGlyphShape {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: MenuBarDailyRecapGlyphs.Sparkles
            side: 44
            tint: MenuBarDailyRecapStyles.mistBlue
        }

        Text {
            objectName: "xpTotal"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.totalText
            font.family: root.theme.fontFamily
            font.pixelSize: 40
            font.weight: Font.Bold
            color: root.theme.primary
        }
    }
}
