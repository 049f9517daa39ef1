#pragma once

namespace quorvane {

/// How every way of quitting is judged: a signed-in user leaves only through the quit confirmation, because
/// quitting ends the enforcement of the user's controls. That holds while the onboarding window is on screen too:
/// its close button and the quit command must not skip the protection of hardened controls.
namespace AppTerminationDecision {

/// The onboarding window counts as on screen only when there is a controller, it has a window, and the window
/// reports itself visible.
[[nodiscard]] bool isOnboardingWindowVisible(bool hasController, bool hasWindow, bool isWindowShown);

/// A user is signed in.
[[nodiscard]] bool isConfirmationNeeded(bool isSignedIn);

enum class Reply {
    TerminateNow,
    /// The application keeps running; the popup leads the user through the quit confirmation.
    Cancel,
};

/// The answer to one terminate request.
struct Outcome {
    Reply reply = Reply::TerminateNow;
    /// The one-shot permission was used up and must be cleared.
    bool consumesImmediateTermination = false;
    /// The popup opens on Settings and a quit confirmation begins.
    bool beginsConfirmation = false;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

/// A request passes at once while the one-shot permission is set (clearing it), or when no confirmation is needed;
/// otherwise it is cancelled and a confirmation begins.
[[nodiscard]] Outcome decide(bool permitsImmediateTermination, bool isSignedIn);

/// What the quit command and the onboarding window's close button do.
enum class QuitRequest {
    BeginConfirmation,
    /// Close the popup without asking it, refresh the status item, set the one-shot permission and terminate.
    TerminateImmediately,
};

[[nodiscard]] QuitRequest decideQuitRequest(bool isSignedIn);

} // namespace AppTerminationDecision

} // namespace quorvane
