/*
 * Decides which part of onboarding is due, as pure functions of their arguments with no state kept
 * between calls. The session status is judged first, then the finished flag, then the browsers.
 */
#include "onboarding/mac-onboarding-store.h"

#include <algorithm>

namespace quorvane::MacOnboardingStore {

std::optional<MacOnboardingStep> requiredStep(
    UserSessionStatus::Kind status, const QList<BrowserInstrumentSurface> &surfaces, bool hasCompletedSetup)
{
    switch (status) {
    case UserSessionStatus::Kind::SigningIn:
    case UserSessionStatus::Kind::Checking:
        return std::nullopt;
    case UserSessionStatus::Kind::SignedOut:
        return MacOnboardingStep::SignIn;
    // These states go on to the browser checks, even while a sign-out or deletion is under way.
    case UserSessionStatus::Kind::SignedIn:
    case UserSessionStatus::Kind::SigningOut:
    case UserSessionStatus::Kind::Deleting:
    case UserSessionStatus::Kind::Linking:
        break;
    }
    // One ready browser is enough, so this comes before the probe check: with one authorised and
    // another still unknown, nothing is due either way.
    if (hasCompletedSetup || hasAuthorizedBrowser(surfaces))
        return std::nullopt;
    // A browser that was never probed may still turn out ready; asking for setup now would flash the window.
    const bool isProbePending = std::any_of(surfaces.begin(), surfaces.end(), [](const BrowserInstrumentSurface &s) {
        return s.isInstalled && s.isIncludedInBlocking && s.status == BrowserAutomationStatus::Unknown;
    });
    if (isProbePending)
        return std::nullopt;
    // Also reached with an empty browser list, since both searches then find nothing.
    return MacOnboardingStep::Setup;
}

bool hasAuthorizedBrowser(const QList<BrowserInstrumentSurface> &surfaces)
{
    return std::any_of(surfaces.begin(), surfaces.end(), [](const BrowserInstrumentSurface &s) {
        return s.isInstalled && s.isIncludedInBlocking && s.status == BrowserAutomationStatus::Authorized;
    });
}

} // namespace quorvane::MacOnboardingStore
