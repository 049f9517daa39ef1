#pragma once

#include <QString>

namespace quorvane {

/// How the upload of the signed-in account's XP projection stands.
class AccountXPProjectionSyncState {
public:
    enum class Kind {
        /// The last upload failed; `message()` is the sentence the user is shown.
        Failed,
        /// Nothing was uploaded for the current account since it became current.
        Idle,
        Syncing,
        /// The last upload for the current account succeeded.
        Synced,
    };

    /// Idle.
    AccountXPProjectionSyncState() = default;
    [[nodiscard]] static AccountXPProjectionSyncState failed(QString message);
    [[nodiscard]] static AccountXPProjectionSyncState idle();
    [[nodiscard]] static AccountXPProjectionSyncState syncing();
    [[nodiscard]] static AccountXPProjectionSyncState synced();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// Empty unless `Failed`.
    [[nodiscard]] const QString &message() const { return m_message; }

    friend bool operator==(const AccountXPProjectionSyncState &, const AccountXPProjectionSyncState &) = default;

private:
    AccountXPProjectionSyncState(Kind kind, QString message);

    Kind m_kind = Kind::Idle;
    QString m_message;
};

} // namespace quorvane
