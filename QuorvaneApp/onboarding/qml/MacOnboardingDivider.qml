import QtQuick
import Quorvane.Onboarding

// The hairline between the rows of a card.
Rectangle {
    required property macOnboardingPalette look

    height: 1
    color: look.divider
}
