import QtQuick
import Quorvane.UiKit

// Sample screen: favicon tiles at the sizes the pages use, with icons, with letters only and blank.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock

    spacing: 12

    Repeater {
        model: [16, 22, 28, 40]

        Row {
            id: line

            required property real modelData

            spacing: 10

            Repeater {
                model: [["example.com", "example.com"], ["wide.test", "Wide"], ["nothing.test", "nothing.test"],
                    ["", "  "], ["youtube.com", "YouTube"]]

                SiteFaviconView {
                    required property var modelData
                    required property int index

                    objectName: "tile-" + line.modelData + "-" + index
                    theme: root.theme
                    domain: modelData[0]
                    displayName: modelData[1]
                    size: line.modelData
                }
            }
        }
    }
}
