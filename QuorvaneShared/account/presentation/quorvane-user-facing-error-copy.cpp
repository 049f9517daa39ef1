/*
 * Turns a failed operation into the sentence shown to the user. `message` first looks at the
 * error's type: three API codes and the keyring error settle the sentence whatever the operation
 * was, and other API errors are reduced to a code and a reason. `operationSentence` then picks the
 * text from those facts and the operation, ending in a general sentence for that operation when
 * nothing matches. The `std::exception_ptr` overloads unwrap the pointer and hand over to the
 * reference ones.
 */
#include "quorvane-user-facing-error-copy.h"

#include "account/keychain/quorvane-keychain-account-session-error.h"
#include "foundation/cancellation-token.h"
#include "web-api/client/quorvane-api-error.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneUserFacingErrorCopy {

namespace {

using Kind = QuorvaneErrorOperation::Kind;

// Both fields stay empty for an error that is not an API error, so no specific sentence matches
// and the operation's general one is used.
struct ErrorFacts {
    std::optional<QString> code;
    std::optional<QString> reason;

    // The optional is tested before it is read, so an absent code matches nothing, not even an
    // empty text.
    [[nodiscard]] bool hasCode(QStringView expected) const { return code && *code == expected; }
    [[nodiscard]] bool hasReason(QStringView expected) const { return reason && *reason == expected; }
};

QString operationSentence(const ErrorFacts &facts, const QuorvaneErrorOperation &operation)
{
    // For kinds that carry no provider this is the default Apple; only the sign-in and link
    // sentences use it.
    const QString provider = providerDisplayName(operation.provider);
    switch (operation.kind) {
    case Kind::SignIn:
        // The native sign-in codes count whichever provider the operation names.
        if (facts.hasCode(u"apple_sign_in_in_progress"))
            return u"Apple sign-in is already in progress."_s;
        if (facts.hasCode(u"apple_presentation_missing"))
            return u"Apple sign-in couldn’t open. Try again."_s;
        if (facts.hasCode(u"google_presentation_missing"))
            return u"Google sign-in couldn’t open. Try again."_s;
        if (facts.hasCode(u"google_configuration_missing"))
            return u"Google sign-in is temporarily unavailable."_s;
        if (facts.hasCode(u"apple_id_token_missing"))
            return u"Apple sign-in didn’t finish. Try again."_s;
        if (facts.hasCode(u"google_sign_in_missing_result") || facts.hasCode(u"google_id_token_missing"))
            return u"Google sign-in didn’t finish. Try again."_s;
        return u"Couldn’t sign in with "_s + provider + u". Try again."_s;
    case Kind::LinkIdentity:
        return u"Couldn’t connect "_s + provider + u". Try again."_s;
    case Kind::SignOut:
        return u"Couldn’t sign out. Try again."_s;
    case Kind::DeleteAccount:
        return u"Deletion couldn’t be confirmed. Try signing in to check your account."_s;
    case Kind::LoadSocial:
        return u"Social couldn’t load. Try again."_s;
    case Kind::AcceptSocialLink:
        // The code is tested before the reasons, so an error with `not_found` and a reason gets
        // the unavailable sentence.
        if (facts.hasCode(u"not_found"))
            return u"This Social link is no longer available."_s;
        if (facts.hasReason(u"social_link_owner"))
            return u"This is your Social link. Share it with someone you want to connect with."_s;
        if (facts.hasReason(u"social_connection_hidden"))
            return u"This connection is hidden. It can’t be added again."_s;
        return u"Couldn’t add this connection. Try again."_s;
    case Kind::SetAccountabilityPartner:
        if (facts.hasCode(u"not_found"))
            return u"This person is no longer available. Choose another connection."_s;
        // Two reasons share this sentence. When a code is being validated,
        // `partner_requires_active_connection` has a different one, so a reason has no meaning
        // without its operation.
        if (facts.hasReason(u"partner_requires_connection") || facts.hasReason(u"partner_requires_active_connection"))
            return u"Choose an active connection as your accountability partner."_s;
        return u"Couldn’t update your accountability partner. Try again."_s;
    case Kind::ValidatePartnerCode:
        if (facts.hasReason(u"partner_required"))
            return u"Choose an accountability partner in Social first."_s;
        if (facts.hasReason(u"partner_code_invalid_or_expired"))
            return u"That code is invalid or expired. Ask your partner for their current code."_s;
        if (facts.hasReason(u"partner_requires_active_connection"))
            return u"Your partner’s connection is no longer active. Choose another partner in Social."_s;
        return u"Couldn’t verify the partner code. Try again."_s;
    case Kind::LoadPartnerCode:
        return u"Your partner code couldn’t load. Try again."_s;
    case Kind::HideSocialConnection:
        if (facts.hasCode(u"not_found"))
            return u"This connection is no longer available. Refresh Social."_s;
        return u"Couldn’t hide this connection. Try again."_s;
    case Kind::CreateChallenge:
        return u"The challenge link couldn’t be created. Try again."_s;
    case Kind::LoadChallenge:
        return u"This challenge couldn’t load. Try again."_s;
    case Kind::AcceptChallenge:
        // Here the hidden reason comes before `not_found`, the reverse of `AcceptSocialLink`: an
        // error with both says that the connection is hidden.
        if (facts.hasReason(u"social_connection_hidden"))
            return u"This connection is hidden. This challenge can’t be accepted."_s;
        if (facts.hasCode(u"not_found"))
            return u"This challenge is no longer available."_s;
        if (facts.hasReason(u"control_challenge_owner"))
            return u"This is your challenge. Share it with someone you want to challenge."_s;
        // The broad code is tested last. A `forbidden` error with the reason
        // `control_challenge_owner` has already been answered with the owner's sentence, and only
        // refusals without a better explanation get this one.
        if (facts.hasCode(u"forbidden"))
            return u"This challenge can’t be accepted."_s;
        return u"Couldn’t accept this challenge. Try again."_s;
    case Kind::StartAllowedSession:
        return u"The session couldn’t start. This target remains protected. Try again."_s;
    case Kind::SyncProgress:
        return u"Your progress couldn’t sync. Try again."_s;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind has no case.
    return u"Something went wrong. Try again."_s;
}

} // namespace

QString providerDisplayName(QuorvaneAccountProvider provider)
{
    switch (provider) {
    case QuorvaneAccountProvider::Apple:
        return u"Apple"_s;
    case QuorvaneAccountProvider::Google:
        return u"Google"_s;
    }
    // Needed for a value outside the enumerators, since each named provider has returned by now.
    return u"Apple"_s;
}

QString message(const std::exception &error, const QuorvaneErrorOperation &operation)
{
    ErrorFacts facts;
    if (const auto *apiError = dynamic_cast<const QuorvaneAPIError *>(&error)) {
        // These three codes outrank the operation: `rate_limited` while loading Social says that
        // there were too many attempts, not that Social couldn't load.
        if (apiError->code() == u"account_deleted"_s)
            return u"This account was deleted. Sign in to continue."_s;
        if (apiError->code() == u"unauthenticated"_s)
            return u"Sign in again to continue."_s;
        if (apiError->code() == u"rate_limited"_s)
            return u"Too many attempts in a short time. Try again later."_s;
        // Only the code and the reason are passed on; the API error's own message is left out.
        facts = {apiError->code(), apiError->reason()};
    } else if (const auto *keychainError = dynamic_cast<const QuorvaneKeychainAccountSessionError *>(&error)) {
        // Only the keyring can be fixed by the user here, and a retry alone never helps: say what is wrong with it.
        return keychainError->message();
    }
    return operationSentence(facts, operation);
}

QString message(const std::exception_ptr &error, const QuorvaneErrorOperation &operation)
{
    // A `std::exception_ptr` can only be inspected by rethrowing it. A null pointer throws nothing
    // and falls through to the general sentence.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return message(caught, operation);
    } catch (...) {
        // Not one of ours: it has neither code nor reason, like any foreign error.
    }
    return operationSentence({}, operation);
}

bool isCancellationError(const std::exception &error)
{
    // The pointer form of `dynamic_cast` gives null on a mismatch instead of throwing, and also
    // accepts types derived from `CancelledError`.
    return dynamic_cast<const CancelledError *>(&error) != nullptr;
}

bool isCancellationError(const std::exception_ptr &error)
{
    // A null pointer throws nothing here, so it counts as no cancellation.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return isCancellationError(caught);
    } catch (...) {
        // A foreign error is never a cancellation.
    }
    return false;
}

} // namespace quorvane::QuorvaneUserFacingErrorCopy
