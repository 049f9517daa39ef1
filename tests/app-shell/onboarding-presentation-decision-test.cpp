#include "onboarding/onboarding-presentation-decision.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Kind = UserSessionStatus::Kind;
using Status = BrowserAutomationStatus;
using Step = MacOnboardingStep;

BrowserInstrumentSurface surface(Status status, bool isInstalled = true, bool isIncluded = true)
{
    return {.browser = SupportedBrowser::GoogleChrome,
        .status = status,
        .message = {},
        .isInstalled = isInstalled,
        .isRunning = false,
        .isFrontmost = false,
        .isIncludedInBlocking = isIncluded,
        .tabs = {}};
}

const QList<BrowserInstrumentSurface> ready {surface(Status::Authorized)};
const QList<BrowserInstrumentSurface> notReady {surface(Status::NeedsConsent)};
const QList<BrowserInstrumentSurface> unprobed {surface(Status::Unknown)};

TEST(MacOnboardingStore, requiredStepFollowsStatusBrowsersAndFlag)
{
    const struct {
        const char *situation;
        Kind status;
        QList<BrowserInstrumentSurface> surfaces;
        bool hasCompletedSetup;
        std::optional<Step> step;
    } cases[] = {
        {"checking", Kind::Checking, notReady, false, std::nullopt},
        {"signing in", Kind::SigningIn, notReady, false, std::nullopt},
        {"signed out", Kind::SignedOut, ready, true, Step::SignIn},
        {"signed in, nothing ready", Kind::SignedIn, notReady, false, Step::Setup},
        {"signed in, setup done", Kind::SignedIn, notReady, true, std::nullopt},
        {"signed in, a ready browser", Kind::SignedIn, ready, false, std::nullopt},
        {"signed in, probe pending", Kind::SignedIn, unprobed, false, std::nullopt},
        {"authorised but not included", Kind::SignedIn, {surface(Status::Authorized, true, false)}, false, Step::Setup},
        {"authorised but not installed", Kind::SignedIn, {surface(Status::Authorized, false, true)}, false,
            Step::Setup},
        {"unprobed but not included", Kind::SignedIn, {surface(Status::Unknown, true, false)}, false, Step::Setup},
        {"deleting counts as signed in", Kind::Deleting, notReady, false, Step::Setup},
        {"no browsers at all", Kind::Linking, {}, false, Step::Setup},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(MacOnboardingStore::requiredStep(c.status, c.surfaces, c.hasCompletedSetup), c.step);
    }
}

TEST(OnboardingPresentation, refreshShowsClosesOrCompletesByTheVisibilityRules)
{
    struct Case {
        const char *situation;
        OnboardingPresentationInput input;
        OnboardingPresentationDecision decision;
    };
    const Case cases[] = {
        {"first launch ends signed out: sign-in shows", {.status = Kind::SignedOut, .surfaces = notReady},
            {.shownStep = Step::SignIn}},
        {"still checking: nothing happens", {.status = Kind::Checking, .surfaces = notReady}, {}},
        {"unit-test host never shows", {.isUnitTestHost = true, .status = Kind::SignedOut}, {}},
        {"dismissed and closed: unforced refresh leaves it closed",
            {.isDismissedThisSession = true, .status = Kind::SignedOut}, {}},
        {"dismissed and closed: a forced refresh shows it again",
            {.force = true, .isDismissedThisSession = true, .status = Kind::SignedOut}, {.shownStep = Step::SignIn}},
        {"dismissed but the window is visible: refreshed as usual",
            {.isDismissedThisSession = true, .isWindowVisible = true, .status = Kind::SignedOut},
            {.shownStep = Step::SignIn}},
        {"ready browser while the window is not shown: completed silently",
            {.status = Kind::SignedIn, .surfaces = ready}, {.completesSetupSilently = true}},
        {"ready browser while the setup page is shown: the user finishes on the page",
            {.isWindowVisible = true, .status = Kind::SignedIn, .surfaces = ready}, {}},
        {"flag set while the window is shown: it closes and the popup opens",
            {.isWindowVisible = true, .status = Kind::SignedIn, .surfaces = ready, .hasCompletedSetup = true},
            {.closesWindowAndOpensPopup = true}},
        {"nothing ready: setup shows", {.status = Kind::SignedIn, .surfaces = notReady}, {.shownStep = Step::Setup}},
        {"probe pending: no window yet", {.status = Kind::SignedIn, .surfaces = unprobed}, {}},
        {"signed out with the window shown on setup: sign-in",
            {.isWindowVisible = true, .status = Kind::SignedOut, .hasCompletedSetup = true},
            {.shownStep = Step::SignIn}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        const OnboardingPresentationDecision decision = OnboardingPresentation::decide(c.input);
        EXPECT_EQ(decision, c.decision);
        EXPECT_EQ(decision.showsStep(), c.decision.shownStep.has_value());
    }
}

TEST(OnboardingPresentation, completingNeedsASignedInUserWithAReadyBrowser)
{
    EXPECT_TRUE(OnboardingPresentation::canComplete(Kind::SignedIn, ready));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::SignedIn, notReady));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::SignedOut, ready));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::Checking, ready));
}

} // namespace
} // namespace quorvane
