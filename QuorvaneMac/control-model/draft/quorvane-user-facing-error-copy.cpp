/*
 * Maps a caught exception to one fixed sentence for the user; an exception that is no web API
 * error goes on as a null pointer and ends at the operation's general sentence.
 */
#include "quorvane-user-facing-error-copy.h"

#include "web-api/client/quorvane-api-error.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneUserFacingErrorCopy {

namespace {

QString acceptChallengeMessage(const QuorvaneAPIError *error)
{
    const std::optional<QString> reason = error ? error->reason() : std::nullopt;
    const QString code = error ? error->code() : QString();
    if (reason == u"social_connection_hidden"_s)
        return u"This connection is hidden. This challenge can\u2019t be accepted."_s;
    // Reasons go first, so a not_found error with the reason social_connection_hidden still gets
    // the sentence about the hidden connection.
    if (error && code == u"not_found"_s)
        return u"This challenge is no longer available."_s;
    if (reason == u"control_challenge_owner"_s)
        return u"This is your challenge. Share it with someone you want to challenge."_s;
    // Has to stay below the owner check, or a forbidden error with the reason
    // control_challenge_owner would lose its more exact sentence.
    if (error && code == u"forbidden"_s)
        return u"This challenge can\u2019t be accepted."_s;
    return u"Couldn\u2019t accept this challenge. Try again."_s;
}

} // namespace

QString message(const std::exception &error, QuorvaneErrorOperation operation)
{
    const auto *apiError = dynamic_cast<const QuorvaneAPIError *>(&error);
    if (apiError) {
        const QString code = apiError->code();
        if (code == u"account_deleted"_s)
            return u"This account was deleted. Sign in to continue."_s;
        if (code == u"unauthenticated"_s)
            return u"Sign in again to continue."_s;
        if (code == u"rate_limited"_s)
            return u"Too many attempts in a short time. Try again later."_s;
    }
    switch (operation) {
    case QuorvaneErrorOperation::AcceptChallenge:
        return acceptChallengeMessage(apiError);
    }
    // Each operation has to return inside the switch, because reaching this point is undefined in
    // release builds.
    Q_UNREACHABLE();
}

} // namespace quorvane::QuorvaneUserFacingErrorCopy
