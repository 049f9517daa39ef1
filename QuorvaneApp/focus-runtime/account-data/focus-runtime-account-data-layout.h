#pragma once

#include "focus-runtime/account-data/focus-runtime-pending-account-switch.h"

#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvane {

class UserDefaults;

/// Where the runtime keeps its per-account data in the user defaults: the keys, the per-account maps over them and
/// typed access to the single values. Each account's record lives under its own account-scoped key of the
/// per-account map; older layouts are kept for the claim of data stored before accounts existed.
///
/// A value over defaults that must outlive it. Storage failures of the defaults suite, and a value stored under one
/// of these keys with another type than its own, pass through as `UserDefaultsError`; nothing is overwritten.
class FocusRuntimeAccountDataLayout {
public:
    /// The runtime snapshot, whose account share belongs to one account at most.
    static constexpr QStringView snapshotKey = u"mac-focus.snapshot.v5";
    /// The per-account map of records.
    static constexpr QStringView accountDataArchiveKey = u"mac-focus.data-by-account.v3";
    /// The older per-account map with the same record format; only read and purged.
    static constexpr QStringView olderAccountDataArchiveKey = u"mac-focus.data-by-account.v2";
    /// The account whose data the snapshot holds.
    static constexpr QStringView activeAccountIDKey = u"mac-focus.data.active-account-id.v2";
    /// A switch of the snapshot between accounts that has not finished.
    static constexpr QStringView pendingAccountSwitchKey = u"mac-focus.data.pending-account-switch.v1";
    /// Tombstones of deleted accounts whose backups may still hold their data.
    static constexpr QStringView pendingDeletionHashesKey = u"mac-focus.data.pending-deletion-hashes.v1";
    /// Which claim of older data has run; absent reads as 0.
    static constexpr QStringView dataScopingVersionKey = u"mac-focus.data-scoping-version";
    /// The active account of the older activity store.
    static constexpr QStringView legacyActiveAccountIDKey = u"mac-focus.activity.active-account-id.v1";
    /// The older per-account map of activities.
    static constexpr QStringView legacyActivitiesArchiveKey = u"mac-focus.activities-by-account.v1";

    /// The account that holds older data no account can safely be given. Never a real account's identifier.
    static constexpr QStringView unclaimedLegacyAccountID = u"__unclaimed_legacy_data__";
    /// The scoping version once the data stored before accounts existed has been claimed.
    static constexpr std::int64_t claimedScopingVersion = 3;

    explicit FocusRuntimeAccountDataLayout(UserDefaults &defaults);

    [[nodiscard]] UserDefaults &defaults() const { return m_defaults; }

    [[nodiscard]] QuorvaneAccountScopedStore accountDataStore() const;
    [[nodiscard]] QuorvaneAccountScopedStore olderAccountDataStore() const;
    [[nodiscard]] QuorvaneAccountScopedStore legacyActivityStore() const;
    [[nodiscard]] QuorvaneAccountDeletionTombstoneStore deletionTombstones() const;

    [[nodiscard]] std::int64_t scopingVersion() const;
    [[nodiscard]] bool hasClaimedLegacyData() const;
    void markLegacyDataClaimed();

    /// Trimmed; none when the key is absent or holds only white space, since that names no account.
    [[nodiscard]] std::optional<QString> activeAccountID() const;
    /// Stores the trimmed identifier; throws `QuorvaneAccountScopedStoreError` `InvalidAccountID` for a blank one.
    void setActiveAccountID(const QString &accountID);
    void removeActiveAccountID();
    /// As `activeAccountID`, for the older activity store's marker.
    [[nodiscard]] std::optional<QString> legacyActiveAccountID() const;
    void removeLegacyActiveAccountID();

    [[nodiscard]] bool hasPendingAccountSwitch() const;
    /// The unfinished switch; none when there is none. A record that cannot be decoded throws `DecodingError` and is
    /// left where it is.
    [[nodiscard]] std::optional<FocusRuntimePendingAccountSwitch> pendingAccountSwitch(Date decodedAt) const;
    void writePendingAccountSwitch(const FocusRuntimePendingAccountSwitch &record);
    void removePendingAccountSwitch();

    /// The identifier trimmed of white space and line breaks; none when nothing is left.
    [[nodiscard]] static std::optional<QString> normalizedAccountID(const std::optional<QString> &accountID);

private:
    [[nodiscard]] std::optional<QString> accountIDUnder(QStringView key) const;

    std::reference_wrapper<UserDefaults> m_defaults;
};

} // namespace quorvane
