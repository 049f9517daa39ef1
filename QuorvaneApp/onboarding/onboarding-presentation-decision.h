#pragma once

#include "onboarding/mac-onboarding-store.h"

#include <optional>

namespace quorvane {

/// What one refresh of the onboarding presentation sees.
struct OnboardingPresentationInput {
    /// Forced refreshes (the launch, reopening the app) show a due step even after the user closed the window.
    bool force = false;
    bool isUnitTestHost = false;
    /// The user closed the window unfinished during this run.
    bool isDismissedThisSession = false;
    bool isWindowVisible = false;
    UserSessionStatus::Kind status = UserSessionStatus::Kind::Checking;
    QList<BrowserInstrumentSurface> surfaces {};
    bool hasCompletedSetup = false;
};

/// What the refresh does. Applied in field order.
struct OnboardingPresentationDecision {
    /// Setup is complete without the window: a signed-in user whose browser became ready while it was not shown.
    bool completesSetupSilently = false;
    /// Show the window on this step and forget an earlier dismissal.
    std::optional<MacOnboardingStep> shownStep {};
    /// Onboarding ended while the window was on screen: close it and open the popup.
    bool closesWindowAndOpensPopup = false;

    /// The refresh's answer: true when it asked the window to show a step.
    [[nodiscard]] bool showsStep() const { return shownStep.has_value(); }

    friend bool operator==(const OnboardingPresentationDecision &, const OnboardingPresentationDecision &) = default;
};

namespace OnboardingPresentation {

/// The status carries an account.
[[nodiscard]] bool isSignedIn(UserSessionStatus::Kind status);

[[nodiscard]] OnboardingPresentationDecision decide(const OnboardingPresentationInput &input);

/// The user may finish onboarding from its last page: signed in, with a ready browser.
[[nodiscard]] bool canComplete(UserSessionStatus::Kind status, const QList<BrowserInstrumentSurface> &surfaces);

} // namespace OnboardingPresentation

} // namespace quorvane
