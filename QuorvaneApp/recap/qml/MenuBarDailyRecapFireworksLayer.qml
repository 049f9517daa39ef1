import QtQuick
import Quorvane.Recap

// The nine fireworks behind the XP page, each placed by its fractions of the layer and sized by its own factor.
// Decoration only: it takes no input and is hidden from accessibility.
Item {
    id: root

    required property MenuBarDailyRecapXPPageModel page

    enabled: false
    Accessible.ignored: true

    Repeater {
        model: root.page.fireworkList

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that a delegate shares this file's ids.
        delegate: Item {
            id: place

            required property MenuBarDailyRecapFirework modelData

            x: modelData.x * root.width
            y: modelData.y * root.height
            scale: modelData.scale

            MenuBarDailyRecapFireworkView {
                x: -width / 2
                y: -height / 2
                firework: place.modelData
            }
        }
        // qmllint enable unqualified
    }
}
