#pragma once

#include "account/user-session-status.h"
#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace quorvane {

/// The part of onboarding the window opens on.
enum class MacOnboardingStep { SignIn, Setup };

/// When onboarding is due, judged from who is signed in, the browsers and whether setup was finished before.
namespace MacOnboardingStore {

/// Boolean in the standard user defaults; absent reads as false.
inline constexpr QStringView completedSetupKey = u"mac-onboarding.completed-setup.v1";

/// None while a sign-in or the launch check runs; sign-in while signed out; otherwise setup, unless setup was
/// finished, a browser is ready, or an installed and included browser has not been probed yet.
[[nodiscard]] std::optional<MacOnboardingStep> requiredStep(
    UserSessionStatus::Kind status, const QList<BrowserInstrumentSurface> &surfaces, bool hasCompletedSetup);

/// Some browser is installed, included in blocking and authorised.
[[nodiscard]] bool hasAuthorizedBrowser(const QList<BrowserInstrumentSurface> &surfaces);

} // namespace MacOnboardingStore

} // namespace quorvane
