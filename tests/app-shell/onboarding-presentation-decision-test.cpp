/*
 * Pins down when the onboarding window shows a step, closes or completes setup by itself. A table
 * feeds OnboardingPresentation::decide one input per situation and compares the whole decision, so
 * an unexpected extra action fails as well as a missing one. The second test asks canComplete
 * about the sign-in state and the browser's readiness.
 */
#include "onboarding/onboarding-presentation-decision.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Kind = UserSessionStatus::Kind;
using Status = BrowserAutomationStatus;
using Step = MacOnboardingStep;

// Both flags default to true, so the three lists below differ by status alone.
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

TEST(OnboardingPresentation, refreshShowsClosesOrCompletesByTheVisibilityRules)
{
    // Inputs name just the fields that matter; the rest keep their defaults. Designated
    // initializers must follow the order in which the struct declares its fields.
    struct Case {
        const char *situation;
        OnboardingPresentationInput input;
        OnboardingPresentationDecision decision;
    };
    // Signed in with a ready browser, setup completes silently while no window shows, nothing
    // happens while one is visible, and the window closes once hasCompletedSetup is set. An empty
    // decision means no step and no action. The last row shows that being signed out outranks a
    // finished setup.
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
        // The shorthand must agree with the optional it sums up.
        EXPECT_EQ(decision.showsStep(), c.decision.shownStep.has_value());
    }
}

// Each refusal breaks one condition: the browser still needs consent, or the user is signed out or
// still being checked.
TEST(OnboardingPresentation, completingNeedsASignedInUserWithAReadyBrowser)
{
    EXPECT_TRUE(OnboardingPresentation::canComplete(Kind::SignedIn, ready));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::SignedIn, notReady));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::SignedOut, ready));
    EXPECT_FALSE(OnboardingPresentation::canComplete(Kind::Checking, ready));
}

} // namespace
} // namespace quorvane
