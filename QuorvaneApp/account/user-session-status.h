#pragma once

#include "web-api/models/quorvane-account-me-data.h"
#include "web-api/models/quorvane-account-provider.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Where the app's sign-in stands. Statuses compare by case and payload.
class UserSessionStatus {
public:
    enum class Kind {
        /// A sign-in with `provider()` is running.
        SigningIn,
        SignedIn,
        /// The signed-in user is being signed out.
        SigningOut,
        /// The signed-in user's account is being deleted.
        Deleting,
        /// `provider()` is being linked to the signed-in account.
        Linking,
        /// The stored session is being verified with the server.
        Checking,
        SignedOut,
    };

    [[nodiscard]] static UserSessionStatus signingIn(QuorvaneAccountProvider provider);
    [[nodiscard]] static UserSessionStatus signedIn(QuorvaneAccountMeData account);
    [[nodiscard]] static UserSessionStatus signingOut(QuorvaneAccountMeData account);
    [[nodiscard]] static UserSessionStatus deleting(QuorvaneAccountMeData account);
    [[nodiscard]] static UserSessionStatus linking(QuorvaneAccountProvider provider, QuorvaneAccountMeData account);
    [[nodiscard]] static UserSessionStatus checking();
    [[nodiscard]] static UserSessionStatus signedOut();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// Present for `SigningIn` and `Linking`.
    [[nodiscard]] const std::optional<QuorvaneAccountProvider> &provider() const { return m_provider; }
    /// The account the status carries: present for `SignedIn`, `SigningOut`, `Deleting` and `Linking`.
    [[nodiscard]] const std::optional<QuorvaneAccountMeData> &account() const { return m_account; }
    /// The carried account's user id.
    [[nodiscard]] std::optional<QString> accountUserID() const;

    friend bool operator==(const UserSessionStatus &, const UserSessionStatus &) = default;

private:
    UserSessionStatus(
        Kind kind, std::optional<QuorvaneAccountProvider> provider, std::optional<QuorvaneAccountMeData> account);

    Kind m_kind;
    std::optional<QuorvaneAccountProvider> m_provider;
    std::optional<QuorvaneAccountMeData> m_account;
};

/// "signedIn", "linking" …: the case's name, for log lines.
[[nodiscard]] QString userSessionStatusName(UserSessionStatus::Kind kind);

} // namespace quorvane
