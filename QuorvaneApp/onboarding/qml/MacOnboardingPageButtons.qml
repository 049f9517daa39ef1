import QtQuick
import Quorvane.UiKit
import Quorvane.Onboarding

// "Back" and "Continue" at the foot of the browser access and finish pages.
Row {
    id: root

    required property ViewTheme theme
    required property macOnboardingPalette look
    required property macOnboardingMotion motion
    required property bool canContinue

    signal back()
    signal proceed()

    spacing: 10

    MacOnboardingSecondaryButton {
        objectName: "backButton"
        width: 112
        height: 36
        text: "Back"
        theme: root.theme
        look: root.look
        motion: root.motion
        onClicked: root.back()
    }

    MacOnboardingPrimaryButton {
        objectName: "continueButton"
        width: 128
        height: 36
        text: "Continue"
        theme: root.theme
        look: root.look
        motion: root.motion
        isEnabledLook: root.canContinue
        enabled: root.canContinue
        onClicked: root.proceed()
    }
}
