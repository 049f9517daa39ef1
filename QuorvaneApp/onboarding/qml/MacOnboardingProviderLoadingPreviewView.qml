import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The linter of Qt 6.4 takes ids outside a delegate for unqualified names, though the delegate is created in
// this file's context; the pragma that settles it arrived only with Qt 6.5.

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
                id: columnView

                required property macOnboardingProviderLoadingColumn modelData
                // See the file's note on the linter.
                // qmllint disable unqualified
                theme: root.theme
                column: columnView.modelData
                width: (root.width - 2 * 24 - 18) / 2
                // qmllint enable unqualified
            }
        }
    }
}
