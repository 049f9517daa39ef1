/*
 * Decides what one refresh of onboarding should do and returns it as data, without touching the
 * window. `decide` first drops refreshes that must do nothing, then settles whether setup counts
 * as complete, and only then asks the store which step is due.
 */
#include "onboarding/onboarding-presentation-decision.h"

namespace quorvane::OnboardingPresentation {

bool isSignedIn(UserSessionStatus::Kind status)
{
    switch (status) {
    case UserSessionStatus::Kind::SignedIn:
    case UserSessionStatus::Kind::SigningOut:
    case UserSessionStatus::Kind::Deleting:
    case UserSessionStatus::Kind::Linking:
        return true;
    case UserSessionStatus::Kind::SigningIn:
    case UserSessionStatus::Kind::Checking:
    case UserSessionStatus::Kind::SignedOut:
        return false;
    }
    return false;
}

OnboardingPresentationDecision decide(const OnboardingPresentationInput &input)
{
    OnboardingPresentationDecision decision;
    if (input.isUnitTestHost)
        return decision;
    // A dismissal silences only unforced refreshes with the window hidden; a visible window is
    // still kept up to date.
    if (!input.force && input.isDismissedThisSession && !input.isWindowVisible)
        return decision;

    const bool signedIn = isSignedIn(input.status);
    bool hasCompletedSetup = input.hasCompletedSetup;
    // While the window is visible the user finishes through its last page instead.
    if (signedIn && !hasCompletedSetup && !input.isWindowVisible
        && MacOnboardingStore::hasAuthorizedBrowser(input.surfaces)) {
        decision.completesSetupSilently = true;
        // Raised in the local copy too, so that the step below is computed with setup already
        // complete.
        hasCompletedSetup = true;
    }

    decision.shownStep = MacOnboardingStore::requiredStep(input.status, input.surfaces, hasCompletedSetup);
    // Silent completion needs a hidden window and this needs a visible one, so no decision sets
    // both.
    if (!decision.shownStep && signedIn && hasCompletedSetup && input.isWindowVisible)
        decision.closesWindowAndOpensPopup = true;
    return decision;
}

bool canComplete(UserSessionStatus::Kind status, const QList<BrowserInstrumentSurface> &surfaces)
{
    return isSignedIn(status) && MacOnboardingStore::hasAuthorizedBrowser(surfaces);
}

} // namespace quorvane::OnboardingPresentation
