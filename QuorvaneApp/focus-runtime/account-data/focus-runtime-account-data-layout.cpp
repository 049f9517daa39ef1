/*
 * Maps the account records onto keys of one UserDefaults. The store getters each build a new store
 * object over those defaults for their own key, while the other methods read, write or remove a
 * single value directly. The class keeps no copy of what it reads, so a later call sees what the
 * defaults hold by then. Account ids are normalized on reading and validated on writing, and a
 * pending account switch is kept as encoded data.
 */
#include "focus-runtime-account-data-layout.h"

#include "defaults/user-defaults.h"

namespace quorvane {

FocusRuntimeAccountDataLayout::FocusRuntimeAccountDataLayout(UserDefaults &defaults)
    : m_defaults(defaults)
{
}

QuorvaneAccountScopedStore FocusRuntimeAccountDataLayout::accountDataStore() const
{
    return QuorvaneAccountScopedStore(m_defaults, accountDataArchiveKey.toString());
}

QuorvaneAccountScopedStore FocusRuntimeAccountDataLayout::olderAccountDataStore() const
{
    return QuorvaneAccountScopedStore(m_defaults, olderAccountDataArchiveKey.toString());
}

QuorvaneAccountScopedStore FocusRuntimeAccountDataLayout::legacyActivityStore() const
{
    return QuorvaneAccountScopedStore(m_defaults, legacyActivitiesArchiveKey.toString());
}

QuorvaneAccountDeletionTombstoneStore FocusRuntimeAccountDataLayout::deletionTombstones() const
{
    return QuorvaneAccountDeletionTombstoneStore(m_defaults, pendingDeletionHashesKey.toString());
}

std::int64_t FocusRuntimeAccountDataLayout::scopingVersion() const
{
    // A version that was never written reads as 0.
    return m_defaults.get().integer(dataScopingVersionKey.toString()).value_or(0);
}

bool FocusRuntimeAccountDataLayout::hasClaimedLegacyData() const
{
    // A stored version above claimedScopingVersion counts as claimed as well, not just an equal
    // one.
    return scopingVersion() >= claimedScopingVersion;
}

void FocusRuntimeAccountDataLayout::markLegacyDataClaimed()
{
    // Replaces whatever version is stored; from then on hasClaimedLegacyData() is true.
    m_defaults.get().set(dataScopingVersionKey.toString(), DefaultsValue::integer(claimedScopingVersion));
}

std::optional<QString> FocusRuntimeAccountDataLayout::activeAccountID() const
{
    return accountIDUnder(activeAccountIDKey);
}

void FocusRuntimeAccountDataLayout::setActiveAccountID(const QString &accountID)
{
    // What gets stored is the result of validatedAccountID(), not the argument itself, so it can
    // differ from what the caller passed.
    m_defaults.get().set(activeAccountIDKey.toString(),
        DefaultsValue::string(QuorvaneAccountScopedStore::validatedAccountID(accountID)));
}

void FocusRuntimeAccountDataLayout::removeActiveAccountID()
{
    m_defaults.get().remove(activeAccountIDKey.toString());
}

std::optional<QString> FocusRuntimeAccountDataLayout::legacyActiveAccountID() const
{
    return accountIDUnder(legacyActiveAccountIDKey);
}

void FocusRuntimeAccountDataLayout::removeLegacyActiveAccountID()
{
    m_defaults.get().remove(legacyActiveAccountIDKey.toString());
}

bool FocusRuntimeAccountDataLayout::hasPendingAccountSwitch() const
{
    // The key's presence is enough: the record is not decoded, so true does not tell whether
    // pendingAccountSwitch() can read it.
    return m_defaults.get().contains(pendingAccountSwitchKey.toString());
}

std::optional<FocusRuntimePendingAccountSwitch> FocusRuntimeAccountDataLayout::pendingAccountSwitch(
    Date decodedAt) const
{
    // No data under the key means no pending switch. Otherwise the decoder gets the caller's
    // decodedAt, as this class reads no clock.
    const std::optional<QByteArray> data = m_defaults.get().data(pendingAccountSwitchKey.toString());
    if (!data)
        return std::nullopt;
    return FocusRuntimePendingAccountSwitch::decoded(*data, decodedAt);
}

void FocusRuntimeAccountDataLayout::writePendingAccountSwitch(const FocusRuntimePendingAccountSwitch &record)
{
    // There is one key for the record, so a second write replaces the first rather than queuing
    // behind it.
    m_defaults.get().set(pendingAccountSwitchKey.toString(), DefaultsValue::data(record.encoded()));
}

void FocusRuntimeAccountDataLayout::removePendingAccountSwitch()
{
    m_defaults.get().remove(pendingAccountSwitchKey.toString());
}

std::optional<QString> FocusRuntimeAccountDataLayout::normalizedAccountID(const std::optional<QString> &accountID)
{
    if (!accountID)
        return std::nullopt;
    // Strips whitespace at both ends only: " abc " becomes "abc", and an id of blanks alone
    // becomes nullopt, so callers need not test for an empty id.
    QString trimmed = accountID->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> FocusRuntimeAccountDataLayout::accountIDUnder(QStringView key) const
{
    // The active and the legacy id both come through here, so they follow the same rule and can be
    // compared directly.
    return normalizedAccountID(m_defaults.get().string(key.toString()));
}

} // namespace quorvane
