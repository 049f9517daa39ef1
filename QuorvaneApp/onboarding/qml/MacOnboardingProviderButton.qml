import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// The welcome window's sign-in capsule in the onboarding's palette; the ring turns in the mark's place while its
// sign-in runs, and a blocked button keeps its colours but takes no clicks.
AccountProviderButton {
    id: root

    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property accountProviderChoice button

    height: 38
    text: button.title
    symbol: button.symbol
    isPrimary: button.isPrimary
    isLoading: button.isLoading
    showsLastUsedBadge: button.showsLastUsedBadge
    enabled: !button.isBlocked
    focusPolicy: Qt.StrongFocus
    fillColor: button.isPrimary ? look.primaryButtonFill : "transparent"
    outlineColor: button.isPrimary ? look.primaryButtonOutline : look.providerOtherOutline
    focusOutlineColor: look.primaryText
    labelColor: button.isPrimary ? look.primaryButtonText : look.primaryText
    pressedScale: MacOnboardingLook.providerPressedScale
    scalesContent: true
    pressDuration: motion.press
    badgeInk: look.primaryText

    MacOnboardingLoadingIndicator {
        objectName: "loadingRing"
        visible: root.button.isLoading
        color: root.labelColor
        motion: root.motion
    }
}
