/*
 * Builds the values that describe where the account session stands. Each named factory fixes which
 * of the two optional payloads, provider and account, goes with its kind. The constructor is
 * private, so code outside the class can't pair them wrongly, for example SignedIn without an
 * account. There are no setters: a change of status is a new value.
 */
#include "user-session-status.h"

using namespace Qt::StringLiterals;

namespace quorvane {

UserSessionStatus::UserSessionStatus(
    Kind kind, std::optional<QuorvaneAccountProvider> provider, std::optional<QuorvaneAccountMeData> account)
    : m_kind(kind)
    , m_provider(provider)
    , m_account(std::move(account))
{
}

UserSessionStatus UserSessionStatus::signingIn(QuorvaneAccountProvider provider)
{
    return {Kind::SigningIn, provider, std::nullopt};
}

UserSessionStatus UserSessionStatus::signedIn(QuorvaneAccountMeData account)
{
    return {Kind::SignedIn, std::nullopt, std::move(account)};
}

UserSessionStatus UserSessionStatus::signingOut(QuorvaneAccountMeData account)
{
    return {Kind::SigningOut, std::nullopt, std::move(account)};
}

UserSessionStatus UserSessionStatus::deleting(QuorvaneAccountMeData account)
{
    return {Kind::Deleting, std::nullopt, std::move(account)};
}

UserSessionStatus UserSessionStatus::linking(QuorvaneAccountProvider provider, QuorvaneAccountMeData account)
{
    return {Kind::Linking, provider, std::move(account)};
}

UserSessionStatus UserSessionStatus::checking()
{
    return {Kind::Checking, std::nullopt, std::nullopt};
}

UserSessionStatus UserSessionStatus::signedOut()
{
    return {Kind::SignedOut, std::nullopt, std::nullopt};
}

// Empty for SigningIn, Checking and SignedOut, whose factories pass no account.
std::optional<QString> UserSessionStatus::accountUserID() const
{
    if (!m_account)
        return std::nullopt;
    return m_account->user.id;
}

QString userSessionStatusName(UserSessionStatus::Kind kind)
{
    switch (kind) {
    case UserSessionStatus::Kind::SigningIn:
        return u"signingIn"_s;
    case UserSessionStatus::Kind::SignedIn:
        return u"signedIn"_s;
    case UserSessionStatus::Kind::SigningOut:
        return u"signingOut"_s;
    case UserSessionStatus::Kind::Deleting:
        return u"deleting"_s;
    case UserSessionStatus::Kind::Linking:
        return u"linking"_s;
    case UserSessionStatus::Kind::Checking:
        return u"checking"_s;
    case UserSessionStatus::Kind::SignedOut:
        return u"signedOut"_s;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a newly added kind.
    return u"signedOut"_s;
}

} // namespace quorvane
