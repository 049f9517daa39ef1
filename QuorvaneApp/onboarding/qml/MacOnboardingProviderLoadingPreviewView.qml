import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// Both sign-in buttons loading, once light and once dark, side by side.
Rectangle {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MacOnboardingProviderLoadingPreview view

    width: 780
    height: 330
    color: view.background

    Row {
        anchors.centerIn: parent
        spacing: 18

        Repeater {
            model: root.view.columns

            MacOnboardingProviderLoadingColumnView {
                required property macOnboardingProviderLoadingColumn modelData
                theme: root.theme
                column: modelData
                width: (root.width - 2 * 24 - 18) / 2
            }
        }
    }
}
