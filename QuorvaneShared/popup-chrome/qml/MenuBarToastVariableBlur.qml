import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvane.UiKit

// The band of blur behind the toast: the content beneath it blurred fully at the top and less and less further
// down. Decoration only: where the window renders no effects it stays empty and the content shows as it is.
Item {
    id: root

    // The content behind the band, lying under the band at the same origin; the band must not be inside it.
    required property Item blurSource
    readonly property bool rendersEffects: MenuBarStatusBannerStyles.rendersEffects(GraphicsInfo.api)

    Accessible.ignored: true

    Loader {
        anchors.fill: parent
        active: root.rendersEffects && root.visible
        sourceComponent: effect
    }

    Component {
        id: effect

        // qmllint disable unqualified
        // Qt 6.4's linter does not see that a component shares this file's ids.
        Item {
            ShaderEffectSource {
                id: behind
                anchors.fill: parent
                sourceItem: root.blurSource
                sourceRect: Qt.rect(0, 0, root.width, root.height)
                visible: false
            }

            MenuBarToastVariableBlurMask {
                id: mask
                anchors.fill: parent
                topCornerRadius: MenuBarStatusBannerStyles.bandCornerRadius
            }

            ShaderEffectSource {
                id: maskTexture
                anchors.fill: parent
                sourceItem: mask
                hideSource: true
                visible: false
            }

            MaskedBlur {
                anchors.fill: parent
                source: behind
                // The effect's mask is an alias into a private type that Debian ships no description of.
                maskSource: maskTexture // qmllint disable type
                radius: MenuBarStatusBannerStyles.blurRadius
                samples: MenuBarStatusBannerStyles.blurSamples
            }
        }
        // qmllint enable unqualified
    }
}
