#pragma once

#include "web-api/models/quorvane-account-me-data.h"

#include <QString>

#include <optional>

namespace quorvane {

/// How a launch's restore of the stored session ended.
class QuorvaneUserSessionRestoration {
public:
    enum class Kind {
        /// The server confirmed the session and reported `account`.
        Restored,
        /// The server could not be asked or gave no usable answer; `account` is what the app may keep showing.
        Unavailable,
        /// The server answered "unauthenticated"; `userID` is the account of the session that was tried.
        Expired,
        /// The server answered "account_deleted"; `userID` as for `Expired`.
        Deleted,
        /// A newer flow began, or the restore was cancelled, while it ran: the outcome must be ignored.
        Obsolete,
    };

    [[nodiscard]] static QuorvaneUserSessionRestoration restored(QuorvaneAccountMeData account);
    [[nodiscard]] static QuorvaneUserSessionRestoration unavailable(std::optional<QuorvaneAccountMeData> account);
    [[nodiscard]] static QuorvaneUserSessionRestoration expired(std::optional<QString> userID);
    [[nodiscard]] static QuorvaneUserSessionRestoration deleted(std::optional<QString> userID);
    [[nodiscard]] static QuorvaneUserSessionRestoration obsolete();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// Present for `Restored`, possibly for `Unavailable`.
    [[nodiscard]] const std::optional<QuorvaneAccountMeData> &account() const { return m_account; }
    /// Only for `Expired` and `Deleted`, and absent when the session had no account id.
    [[nodiscard]] const std::optional<QString> &userID() const { return m_userID; }

    friend bool operator==(const QuorvaneUserSessionRestoration &, const QuorvaneUserSessionRestoration &) = default;

private:
    explicit QuorvaneUserSessionRestoration(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    std::optional<QuorvaneAccountMeData> m_account;
    std::optional<QString> m_userID;
};

} // namespace quorvane
