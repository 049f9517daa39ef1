import QtQuick
import Quorvane.Onboarding

// The 14-point open ring that turns once every 0.8 seconds while a sign-in runs; still with reduced motion.
MacOnboardingLoadingRing {
    id: root

    required property macOnboardingMotion motion

    width: 14
    height: 14
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    RotationAnimator on rotation {
        running: root.visible && root.motion.ringTurn > 0
        from: 0
        to: 360
        duration: Math.max(1, root.motion.ringTurn)
        loops: Animation.Infinite
    }
}
