#pragma once

#include "defaults/user-defaults.h"

#include <QString>

#include <optional>

namespace quorvane {

/// When the streak was last published to the server, per account, and the one-line status of that age.
class QuorvaneStreakSyncStatusStore final {
public:
    QuorvaneStreakSyncStatusStore() = delete;

    /// The account's entry, or the older unscoped entry when `userID` is absent. A value that is not a date, or a
    /// suite that cannot be read, reads as no date.
    [[nodiscard]] static std::optional<Date> lastSyncDate(
        const std::optional<QString> &userID, const UserDefaults &defaults);
    /// Replaces the entry that `lastSyncDate` reads. Throws `UserDefaultsError` when the suite cannot store it.
    static void recordSync(Date date, const std::optional<QString> &userID, UserDefaults &defaults);
    /// Removes the account's own entry; the unscoped entry is never touched. Throws `UserDefaultsError` when the suite
    /// cannot remove it.
    static void clearSync(const std::optional<QString> &userID, UserDefaults &defaults);

    /// "Streak synced with server 5m ago", "Streak synced with server just now" or "Streak not synced with server yet".
    [[nodiscard]] static QString statusText(
        Date now, const std::optional<QString> &userID, const UserDefaults &defaults);
    /// "just now" under a minute (a date in the future included), else whole minutes, hours or days: "17m", "3h", "2d".
    [[nodiscard]] static QString relativeAge(Date date, Date now);

    /// The user-defaults key of an account's entry, or of the unscoped entry.
    [[nodiscard]] static QString key(const std::optional<QString> &userID);
};

} // namespace quorvane
