#pragma once

#include "web-api/models/quorvane-account-provider.h"

namespace quorvane {

/// An operation whose failure is shown to the user; it chooses the sentence together with the error.
struct QuorvaneErrorOperation {
    enum class Kind {
        SignIn,
        LinkIdentity,
        SignOut,
        DeleteAccount,
        LoadSocial,
        AcceptSocialLink,
        SetAccountabilityPartner,
        ValidatePartnerCode,
        LoadPartnerCode,
        HideSocialConnection,
        CreateChallenge,
        LoadChallenge,
        AcceptChallenge,
        StartAllowedSession,
        SyncProgress,
    };
    // Lets callers name an operation without a provider as `QuorvaneErrorOperation::SignOut`.
    using enum Kind;

    /// An operation without a provider.
    constexpr QuorvaneErrorOperation(Kind operationKind)
        : kind(operationKind)
    {
    }

    [[nodiscard]] static constexpr QuorvaneErrorOperation signIn(QuorvaneAccountProvider provider)
    {
        return {Kind::SignIn, provider};
    }
    [[nodiscard]] static constexpr QuorvaneErrorOperation linkIdentity(QuorvaneAccountProvider provider)
    {
        return {Kind::LinkIdentity, provider};
    }

    Kind kind;
    /// Only `SignIn` and `LinkIdentity` carry a provider.
    QuorvaneAccountProvider provider = QuorvaneAccountProvider::Apple;

    friend constexpr bool operator==(const QuorvaneErrorOperation &, const QuorvaneErrorOperation &) = default;

private:
    constexpr QuorvaneErrorOperation(Kind operationKind, QuorvaneAccountProvider operationProvider)
        : kind(operationKind)
        , provider(operationProvider)
    {
    }
};

} // namespace quorvane
