/*
 * Checks how an exception, together with the operation during which it arose, becomes the sentence
 * shown to the user. The main test walks a table of errors and operations in which several rows
 * could match more than one rule, so the expected sentence shows which rule wins. The others pass
 * errors as captured exception pointers, settle which errors count as a cancellation, and check
 * the punctuation over a range of operation kinds. The code under test is called without an
 * object, so a check needs nothing but its error and, for a sentence, its operation.
 */
#include "account/keychain/quorvane-keychain-account-session-error.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "foundation/cancellation-token.h"
#include "foundation/json-coding.h"
#include "qt-printers.h"
#include "web-api/client/quorvane-account-api-transport-error.h"
#include "web-api/client/quorvane-api-error.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Operation = QuorvaneErrorOperation;
constexpr auto apple = QuorvaneAccountProvider::Apple;
constexpr auto google = QuorvaneAccountProvider::Google;

QuorvaneAPIError apiError(const QString &code, std::optional<QString> reason = std::nullopt)
{
    // The message is the same for each error and appears in none of the expected sentences, so a
    // mapping that passed the server's text on to the user would fail the comparisons. An omitted
    // reason stays nullopt, which keeps a bare code distinct from a code with a reason.
    return {code, u"the server's own words"_s, std::move(reason)};
}

TEST(QuorvaneUserFacingErrorCopy, choosesTheSentenceFromOperationAndError)
{
    const std::runtime_error transportFailure("connection reset");
    struct Case {
        const char *name;
        // A reference keeps the dynamic type of the error, which a copy into std::exception would
        // slice off. The errors must therefore outlive the table, which is why they are named
        // locals declared before it.
        const std::exception &error;
        Operation operation;
        const char16_t *sentence;
    };
    const QuorvaneAPIError deleted = apiError(u"account_deleted"_s);
    const QuorvaneAPIError unauthenticated = apiError(u"unauthenticated"_s);
    const QuorvaneAPIError rateLimited = apiError(u"rate_limited"_s);
    const QuorvaneAPIError inProgress = apiError(u"apple_sign_in_in_progress"_s);
    const QuorvaneAPIError googleMissing = apiError(u"google_id_token_missing"_s);
    const QuorvaneAPIError desktopFailed = apiError(u"desktop_auth_failed"_s);
    const QuorvaneAPIError notFound = apiError(u"not_found"_s);
    const QuorvaneAPIError hiddenNotFound = apiError(u"not_found"_s, u"social_connection_hidden"_s);
    const QuorvaneAPIError partnerNotFound = apiError(u"not_found"_s, u"partner_requires_connection"_s);
    const QuorvaneAPIError invalidCode = apiError(u"bad_request"_s, u"partner_code_invalid_or_expired"_s);
    const QuorvaneAPIError forbidden = apiError(u"forbidden"_s);
    const QuorvaneAPIError owner = apiError(u"forbidden"_s, u"control_challenge_owner"_s);
    const QuorvaneAccountAPITransportError timedOut(
        QuorvaneAccountAPITransportError::Case::TimedOut, QNetworkReply::TimeoutError);
    // Whether the code or the reason wins depends on the operation. For AcceptChallenge, not_found
    // with social_connection_hidden gives the sentence about the hidden connection; for
    // SetAccountabilityPartner, not_found with partner_requires_connection gives the one for
    // not_found. Likewise forbidden alone and forbidden with control_challenge_owner give two
    // different sentences for the same AcceptChallenge.
    const Case cases[] = {
        {"deleted wins everywhere", deleted, Operation::SyncProgress,
            u"This account was deleted. Sign in to continue."},
        {"unauthenticated wins over the challenge rows", unauthenticated, Operation::AcceptChallenge,
            u"Sign in again to continue."},
        {"rate limited", rateLimited, Operation::signIn(google),
            u"Too many attempts in a short time. Try again later."},
        {"native code whatever the provider", inProgress, Operation::signIn(google),
            u"Apple sign-in is already in progress."},
        {"google token missing", googleMissing, Operation::signIn(apple), u"Google sign-in didn’t finish. Try again."},
        {"browser sign-in codes fall to the general row", desktopFailed, Operation::signIn(apple),
            u"Couldn’t sign in with Apple. Try again."},
        {"transport failure signing in with Google", transportFailure, Operation::signIn(google),
            u"Couldn’t sign in with Google. Try again."},
        {"time-out is not a cancellation", timedOut, Operation::signIn(google),
            u"Couldn’t sign in with Google. Try again."},
        {"transport failure linking Apple", transportFailure, Operation::linkIdentity(apple),
            u"Couldn’t connect Apple. Try again."},
        {"partner codes look only at reasons", notFound, Operation::ValidatePartnerCode,
            u"Couldn’t verify the partner code. Try again."},
        {"refused partner code", invalidCode, Operation::ValidatePartnerCode,
            u"That code is invalid or expired. Ask your partner for their current code."},
        {"hidden connection wins over not found", hiddenNotFound, Operation::AcceptChallenge,
            u"This connection is hidden. This challenge can’t be accepted."},
        {"challenge owner", owner, Operation::AcceptChallenge,
            u"This is your challenge. Share it with someone you want to challenge."},
        {"forbidden challenge", forbidden, Operation::AcceptChallenge, u"This challenge can’t be accepted."},
        {"not found wins for the partner", partnerNotFound, Operation::SetAccountabilityPartner,
            u"This person is no longer available. Choose another connection."},
        {"absent reason matches no reason row", forbidden, Operation::AcceptSocialLink,
            u"Couldn’t add this connection. Try again."},
        {"social link gone", notFound, Operation::AcceptSocialLink, u"This Social link is no longer available."},
        {"hide connection", notFound, Operation::HideSocialConnection,
            u"This connection is no longer available. Refresh Social."},
        {"deletion", forbidden, Operation::DeleteAccount,
            u"Deletion couldn’t be confirmed. Try signing in to check your account."},
        {"allowed session", transportFailure, Operation::StartAllowedSession,
            u"The session couldn’t start. This target remains protected. Try again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneUserFacingErrorCopy::message(c.error, c.operation), QString::fromUtf16(c.sentence));
    }
}

TEST(QuorvaneUserFacingErrorCopy, readsACapturedError)
{
    EXPECT_EQ(QuorvaneUserFacingErrorCopy::message(
                  std::make_exception_ptr(apiError(u"not_found"_s)), Operation::AcceptChallenge),
        u"This challenge is no longer available."_s);
    // An int does not derive from std::exception, so a handler for that base class alone would let
    // it escape. The expected result is the general sentence of the operation.
    EXPECT_EQ(QuorvaneUserFacingErrorCopy::message(std::make_exception_ptr(42), Operation::SignOut),
        u"Couldn’t sign out. Try again."_s);
}

TEST(QuorvaneUserFacingErrorCopy, cancellationsAreSilent)
{
    EXPECT_TRUE(QuorvaneUserFacingErrorCopy::isCancellationError(CancelledError {}));
    EXPECT_TRUE(QuorvaneUserFacingErrorCopy::isCancellationError(std::make_exception_ptr(CancelledError {})));
    // The case of the transport error decides, not the network code it carries: Qt's
    // OperationCanceledError with the case TimedOut is still a failure the user has to be told
    // about.
    EXPECT_FALSE(QuorvaneUserFacingErrorCopy::isCancellationError(QuorvaneAccountAPITransportError(
        QuorvaneAccountAPITransportError::Case::TimedOut, QNetworkReply::OperationCanceledError)));
    // A server code spelled "cancelled" is an answer from the server. It does not turn the API
    // error into a CancelledError.
    EXPECT_FALSE(QuorvaneUserFacingErrorCopy::isCancellationError(apiError(u"cancelled"_s)));
    // An empty pointer holds no exception, and rethrowing one to look at its type is undefined
    // behaviour, so it has to be answered before any rethrow.
    EXPECT_FALSE(QuorvaneUserFacingErrorCopy::isCancellationError(std::exception_ptr {}));
}

TEST(QuorvaneUserFacingErrorCopy, everySentenceUsesTheTypographicApostrophe)
{
    const std::runtime_error failure("x");
    // The loop counts the enumerators from 0 and depends on SyncProgress being the last one, so a
    // new kind belongs before it to be covered here. A runtime_error carries no server code or
    // reason, so what is checked is the sentence each kind gives for a failure it knows nothing
    // about.
    for (int kind = 0; kind <= static_cast<int>(Operation::SyncProgress); ++kind) {
        const QString sentence
            = QuorvaneUserFacingErrorCopy::message(failure, Operation(static_cast<Operation::Kind>(kind)));
        EXPECT_FALSE(sentence.contains(u'\'')) << sentence.toStdString();
        EXPECT_TRUE(sentence.endsWith(u'.')) << sentence.toStdString();
    }
}

} // namespace
} // namespace quorvane
