/*
 * Sorts an error from loading or accepting a challenge into a sentence and a retry choice. Errors
 * that did not come from the web API get a general sentence and may be retried; API errors are
 * told apart by their code.
 */
#include "mac-control-challenge-import-failure.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"

#include "web-api/client/quorvane-api-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MacControlChallengeImportFailure MacControlChallengeImportFailure::initFromError(const std::exception &error)
{
    // Casting a pointer gives null for any other exception type, where casting a reference would
    // throw std::bad_cast.
    const auto *apiError = dynamic_cast<const QuorvaneAPIError *>(&error);
    if (!apiError)
        return {.message = u"This challenge couldn\u2019t load. Try again."_s, .canRetry = true};
    const QString code = apiError->code();
    if (code == u"not_found"_s)
        return {.message = u"This challenge is no longer available."_s, .canRetry = false};
    // A refused or malformed challenge fails the same way however often it is tried.
    const bool canRetry = code != u"forbidden"_s && code != u"invalid_request"_s;
    return {.message = QuorvaneUserFacingErrorCopy::message(error, QuorvaneErrorOperation::AcceptChallenge),
        .canRetry = canRetry};
}

} // namespace quorvane
