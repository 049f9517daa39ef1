/*
 * Tests the rules that decide whether the app may quit, first as plain functions over tables of
 * cases and then together with a real quit coordinator. The decision changes nothing itself: it
 * returns a reply and two flags, and the caller has to clear the one-time permission or begin a
 * confirmation as they say. The last test plays that caller through three requests in a row.
 */
#include "app-shell/quit/app-termination-decision.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using AppTerminationDecision::Outcome;
using AppTerminationDecision::QuitRequest;
using AppTerminationDecision::Reply;

// A visible window is expected only in the row where all three inputs are true.
TEST(AppTerminationDecision, onboardingWindowCountsOnlyWhenAControllerHasAShownWindow)
{
    constexpr struct {
        const char *situation;
        bool hasController;
        bool hasWindow;
        bool isShown;
        bool isVisible;
    } cases[] = {
        {"no controller", false, false, false, false},
        {"controller without a window (never shown or closed)", true, false, false, false},
        {"window exists but is hidden", true, true, false, false},
        {"window on screen", true, true, true, true},
        // A stale "shown" answer from a window that is gone must not count.
        {"released window", true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(
            AppTerminationDecision::isOnboardingWindowVisible(c.hasController, c.hasWindow, c.isShown), c.isVisible);
    }
}

TEST(AppTerminationDecision, terminateRequestsFollowTheFlagAndSignIn)
{
    constexpr struct {
        const char *situation;
        bool permitsImmediateTermination;
        bool isSignedIn;
        // In order: the reply, whether the permission is used up, and whether a confirmation
        // begins.
        Outcome outcome;
    } cases[] = {
        {"signed out", false, false, {Reply::TerminateNow, false, false}},
        // Also while the onboarding window is on screen: hardened controls protect quitting there too.
        {"signed in", false, true, {Reply::Cancel, false, true}},
        {"signed in, flag set", true, true, {Reply::TerminateNow, true, false}},
        {"signed out, flag set: the flag is still used up", true, false, {Reply::TerminateNow, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(AppTerminationDecision::decide(c.permitsImmediateTermination, c.isSignedIn), c.outcome);
    }
}

// This decision takes the sign-in state alone; the one-time permission plays no part in it.
TEST(AppTerminationDecision, quitCommandAndOnboardingCloseButtonConfirmForASignedInUser)
{
    EXPECT_EQ(AppTerminationDecision::decideQuitRequest(false), QuitRequest::TerminateImmediately);
    EXPECT_EQ(AppTerminationDecision::decideQuitRequest(true), QuitRequest::BeginConfirmation);
}

/// The delegate's termination decision over a real coordinator: the one-shot flag lets exactly one request
/// through, so the request after it is judged afresh.
TEST(AppTerminationDecision, flagLetsOneRequestThroughAndTheNextIsJudgedAfresh)
{
    int terminateCalls = 0;
    // Terminating just counts here, so the test process lives on and makes the follow-up request
    // itself.
    MacAppQuitCoordinator coordinator(nullptr, [&] { ++terminateCalls; });
    // Plays the delegate for a signed-in user: asks for a decision, then carries out its flags on
    // the coordinator. Without clearing the permission here, the third request below would get
    // through as well.
    const auto request = [&] {
        const Outcome outcome = AppTerminationDecision::decide(coordinator.permitsImmediateTermination(), true);
        if (outcome.consumesImmediateTermination)
            coordinator.setPermitsImmediateTermination(false);
        if (outcome.beginsConfirmation)
            coordinator.beginConfirmation(Date {0.0});
        return outcome.reply;
    };

    EXPECT_EQ(request(), Reply::Cancel);
    EXPECT_TRUE(coordinator.hasPendingConfirmation());

    // The popup's confirmed quit.
    coordinator.clearConfirmationRequest();
    // Set before terminating, because the termination request that follows is judged by this flag;
    // without it a signed-in user would be sent back to the confirmation.
    coordinator.setPermitsImmediateTermination(true);
    coordinator.terminate();
    EXPECT_EQ(terminateCalls, 1);
    EXPECT_EQ(request(), Reply::TerminateNow);
    EXPECT_FALSE(coordinator.permitsImmediateTermination());

    // The user is still signed in and the permission is gone, so the answer is the same as for the
    // first request.
    EXPECT_EQ(request(), Reply::Cancel);
}

} // namespace
} // namespace quorvane
