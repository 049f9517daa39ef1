import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

// One scheme's title and its two loading sign-in buttons on a rounded card of that scheme.
Rectangle {
    id: root

    required property ViewTheme theme
    required property macOnboardingProviderLoadingColumn column
    readonly property macOnboardingMotion motion: MacOnboardingLook.motion(theme.reducesMotion)

    objectName: column.isDark ? "darkColumn" : "lightColumn"
    height: content.implicitHeight + 2 * 20
    radius: 22
    color: column.fill
    border.width: 1
    border.color: column.outline

    Column {
        id: content

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Text {
            text: root.column.title
            color: root.column.titleColor
            font.family: root.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Column {
            id: buttons

            width: content.width
            spacing: 12

            Repeater {
                model: root.column.buttons

                MacOnboardingProviderButton {
                    id: providerButton

                    required property accountProviderChoice modelData
                    // See the file's note on the linter.
                    // qmllint disable unqualified
                    width: buttons.width
                    theme: root.theme
                    look: root.column.look
                    motion: root.motion
                    button: providerButton.modelData
                    // qmllint enable unqualified
                }
            }
        }
    }
}
