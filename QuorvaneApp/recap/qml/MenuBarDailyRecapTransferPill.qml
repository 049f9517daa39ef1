import QtQuick
import Quorvane.Recap

// The "+N XP" pill. It pops in at the launch slot under the score, then flies into the XP bar's badge slot and
// rides there while the bar fills. Landing hands it to the bar's slot; the parent animation starts the flight from
// wherever the pill stands, so it never jumps.
MenuBarDailyRecapTransferToken {
    id: root

    required property MenuBarDailyRecapXPPageModel page
    required property Item launchSlot
    required property Item landingSlot

    objectName: "transferPill"
    parent: launchSlot
    x: -width / 2
    y: -height / 2
    isCompact: true
    numberText: page.gainText
    suffix: page.gainSuffix
    opacity: page.pillIsShown ? 1 : 0
    scale: page.pillIsShown ? 1 : 0.72
    Accessible.role: Accessible.StaticText
    Accessible.name: page.gainAccessibleName

    Behavior on opacity { NumberAnimation { duration: root.page.transferMotion.duration; easing: root.page.transferMotion.easing } }
    Behavior on scale { NumberAnimation { duration: root.page.transferMotion.duration; easing: root.page.transferMotion.easing } }

    states: State {
        name: "landed"
        when: root.page.pillHasLanded

        // qmllint disable type
        // Qt 6.4's linter takes these script strings for plain numbers.
        ParentChange {
            target: root
            parent: root.landingSlot
            x: -root.width / 2
            y: -root.height / 2
        }
        // qmllint enable type
    }

    transitions: Transition {
        to: "landed"

        ParentAnimation {
            NumberAnimation {
                properties: "x,y"
                duration: root.page.transferFlight.duration
                easing: root.page.transferFlight.easing
            }
        }
    }
}
