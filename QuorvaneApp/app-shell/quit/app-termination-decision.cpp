/*
 * Stateless rules that turn a few facts about the app into the answer to a quit. The terminate
 * request and the quit command share one sign-in test, so the two paths agree on who must confirm.
 */
#include "app-shell/quit/app-termination-decision.h"

namespace quorvane::AppTerminationDecision {

bool isOnboardingWindowVisible(bool hasController, bool hasWindow, bool isWindowShown)
{
    return hasController && hasWindow && isWindowShown;
}

bool isConfirmationNeeded(bool isSignedIn)
{
    return isSignedIn;
}

Outcome decide(bool permitsImmediateTermination, bool isSignedIn)
{
    // Tested first, so the permission lets a signed-in user through as well.
    if (permitsImmediateTermination)
        return {.reply = Reply::TerminateNow, .consumesImmediateTermination = true, .beginsConfirmation = false};
    if (!isConfirmationNeeded(isSignedIn))
        return {.reply = Reply::TerminateNow, .consumesImmediateTermination = false, .beginsConfirmation = false};
    return {.reply = Reply::Cancel, .consumesImmediateTermination = false, .beginsConfirmation = true};
}

QuitRequest decideQuitRequest(bool isSignedIn)
{
    return isConfirmationNeeded(isSignedIn) ? QuitRequest::BeginConfirmation : QuitRequest::TerminateImmediately;
}

} // namespace quorvane::AppTerminationDecision
