import QtQuick
import Quorvane.UiKit
import Quorvane.Recap

// The XP bar card: the track with the earlier total, the gain and the slot on the gain's end where the pill lands,
// the totals under it and, with a gain, the day it came from.
Rectangle {
    id: root

    required property ViewTheme theme
    required property MenuBarDailyRecapXPPageModel page
    property real gainProgress: page.gainProgress.level
    readonly property menuBarDailyRecapXPBarGeometry geometry: page.barGeometry(area.width, gainProgress, page.displayedXPAmount)
    readonly property menuBarDailyRecapXPBarTexts texts: page.barTexts
    /// The badge's centre on the gain's end, where the pill lands and then rides.
    readonly property Item pillLandingSlot: landingSlot

    implicitHeight: column.implicitHeight + 26
    radius: 20
    color: theme.recap.cardFill
    border.width: 1
    border.color: MenuBarDailyRecapStyles.withOpacity(theme.primary, 0.1)

    Behavior on gainProgress { NumberAnimation { duration: root.page.gainProgress.duration; easing: root.page.gainProgress.easing } }

    Column {
        id: column
        x: 15
        y: 13
        width: parent.width - 30
        spacing: 10

        Item {
            id: area
            width: parent.width
            height: 42

            Rectangle {
                objectName: "xpTrack"
                y: 30
                width: parent.width
                height: 12
                radius: 6
                color: root.theme.recap.xpTrack

                Rectangle {
                    width: root.geometry.previousWidth
                    height: parent.height
                    radius: 6
                    color: MenuBarDailyRecapStyles.withOpacity(MenuBarDailyRecapStyles.mistBlue, 0.3)
                }

                Rectangle {
                    objectName: "xpGainFill"
                    x: root.geometry.previousWidth
                    width: root.geometry.gainWidth
                    height: parent.height
                    color: MenuBarDailyRecapStyles.mistBlue
                }

                Rectangle {
                    x: root.geometry.previousMarkerX
                    width: 1.5
                    height: parent.height
                    color: MenuBarDailyRecapStyles.withOpacity(root.theme.primary, 0.42)
                }
            }

            Item {
                id: landingSlot
                objectName: "pillLandingSlot"
                x: root.geometry.badgeCentreX
                y: 13
            }
        }

        MenuBarDailyRecapXPBarRow {
            width: parent.width
            theme: root.theme
            leadingText: root.texts.leading
            trailingText: root.texts.trailing
            trailingColour: root.theme.primary
        }

        Rectangle {
            visible: root.texts.showsReason
            width: parent.width
            height: 1
            color: MenuBarDailyRecapStyles.withOpacity(root.theme.primary, 0.1)
        }

        MenuBarDailyRecapXPBarRow {
            visible: root.texts.showsReason
            width: parent.width
            theme: root.theme
            leadingText: root.texts.reason
            trailingText: root.texts.gain
            trailingColour: root.theme.recap.xpGainInk
        }
    }
}
