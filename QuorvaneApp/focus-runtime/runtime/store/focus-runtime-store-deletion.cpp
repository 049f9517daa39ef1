/*
 * Removes one account's focus data from the places the store keeps it: a pending account switch,
 * the per-account maps, the backup archives and the snapshot with its backup. The deletion is
 * first recorded as a tombstone, because the backup archives are filtered by the recorded
 * tombstones. The removal steps log a failure and report it as a flag, so one unreadable place
 * does not keep the data in the others. The tombstone goes only when the flags are all good;
 * otherwise it stays, and applyPendingDeletions finishes the backups on a later account load.
 */
#include "focus-runtime-store.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/store/focus-runtime-store-failures.h"

#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"

#include "defaults/user-defaults.h"
#include "foundation/logging.h"

namespace quorvane {

// Returns the snapshot as it stands after the deletion: unchanged when it is kept as another
// account's, else cleared of account data. An ID that does not normalize deletes nothing and gets
// the loaded snapshot back.
FocusRuntimeSnapshot FocusRuntimeStore::purgeAccountData(const QString &userIDText) const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    // Loaded before anything is removed, since the owner named in it decides below whether it is
    // cleared. An outcome without a snapshot counts as an empty one, so the other places are still
    // cleaned.
    const FocusRuntimeStoreLoadOutcome outcome = load();
    const FocusRuntimeSnapshot snapshot = outcome.snapshot().value_or(FocusRuntimeSnapshot::empty());
    const std::optional<QString> normalized = FocusRuntimeAccountDataLayout::normalizedAccountID(userIDText);
    if (!normalized)
        return snapshot;
    const QString &userID = *normalized;
    // The user deletes their account: the backups lose its data by their will.
    m_backupFloor->lift();

    FocusRuntimeAccountDataLayout keys = layout();
    QuorvaneAccountDeletionTombstoneStore tombstones = keys.deletionTombstones();
    bool isTombstoneRecorded = true;
    try {
        // Must come before the scrubs below, which drop only the accounts that have a tombstone.
        tombstones.recordDeletion(userID);
    } catch (const std::exception &error) {
        isTombstoneRecorded = false;
        logCritical(lcFocusRuntime(), "deletion_tombstone_not_saved", {{"code", errorCode(error)}});
    }

    bool doesSwitchInvolveAccount = true;
    try {
        doesSwitchInvolveAccount = discardPendingSwitchInvolving(userID);
    } catch (const std::exception &error) {
        // Without knowing whom the switch named, the snapshot is treated as the deleted account's.
        logWarning(lcFocusRuntime(), "account_switch_not_discarded", {{"code", errorCode(error)}});
    }

    const bool isRecordRemoved = removeAccountRecord(keys.accountDataStore(), userID);
    // The backup is filtered, never replaced by this computer's map: it may hold accounts this map never had.
    const bool isDataBackupClean = scrubBackupArchive(QuorvaneBackupFile::macosFocusRuntimeDataByUser());
    const bool isOlderRecordRemoved = removeAccountRecord(keys.olderAccountDataStore(), userID);
    const bool isActivityClean = removeLegacyActivity(userID);

    // The owner is taken from the snapshot itself, then from the active marker, then from the
    // legacy one. The scoping version is read last, so a failure anywhere here leaves it at 0 and
    // the owner unknown.
    std::optional<QString> owner;
    std::int64_t scopingVersion = 0;
    try {
        owner = FocusRuntimeAccountDataLayout::normalizedAccountID(snapshot.ownerUserID);
        if (!owner)
            owner = keys.activeAccountID();
        if (!owner)
            owner = keys.legacyActiveAccountID();
        scopingVersion = keys.scopingVersion();
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "snapshot_owner_unreadable", {{"code", errorCode(error)}});
        owner.reset();
    }
    const bool isClaimed = scopingVersion >= FocusRuntimeAccountDataLayout::claimedScopingVersion;
    // When B is deleted and no switch names B, a snapshot owned by A is kept, and so is an
    // ownerless one once legacy data is claimed. Before the claim an ownerless snapshot may hold
    // B's data and is cleared. A switch that names B clears the snapshot even if A owns it.
    const bool keepsSnapshot = !doesSwitchInvolveAccount && ((owner && *owner != userID) || (!owner && isClaimed));

    FocusRuntimeSnapshot result = snapshot;
    bool isSnapshotBackupWritten = false;
    if (keepsSnapshot) {
        // A kept snapshot is backed up too, which replaces whatever an earlier backup held.
        isSnapshotBackupWritten = writeSnapshotBackup(snapshot.withoutUnlockState());
    } else {
        try {
            removeActiveAccountID();
            const std::optional<QString> legacyMarker = keys.legacyActiveAccountID();
            // Once legacy data is claimed, a legacy marker that names another account stays.
            if (!isClaimed || !legacyMarker || *legacyMarker == userID)
                keys.removeLegacyActiveAccountID();
        } catch (const std::exception &error) {
            logWarning(lcFocusRuntime(), "account_markers_not_removed", {{"code", errorCode(error)}});
        }
        result = clearedOfAccountData(snapshot);
        // A failed write is only logged: the cleared snapshot is still backed up and returned.
        try {
            writeSnapshot(result);
        } catch (const std::exception &error) {
            logWarning(lcFocusRuntime(), "cleared_snapshot_not_saved", {{"code", errorCode(error)}});
        }
        isSnapshotBackupWritten = writeSnapshotBackup(result.withoutUnlockState());
    }

    // One false flag is enough to keep the tombstone, and with it the deletion pending.
    if (isTombstoneRecorded && isSnapshotBackupWritten && isRecordRemoved && isDataBackupClean && isOlderRecordRemoved
        && isActivityClean) {
        try {
            tombstones.removeTombstone(userID);
        } catch (const std::exception &error) {
            logWarning(lcFocusRuntime(), "deletion_tombstone_not_removed", {{"code", errorCode(error)}});
        }
    }
    logInfo(lcFocusRuntime(), "account_data_purged",
        {{"snapshot_cleared", !keepsSnapshot},
            {"pending",
                !(isSnapshotBackupWritten && isRecordRemoved && isDataBackupClean && isOlderRecordRemoved
                    && isActivityClean)}});
    return result;
}

// Finishes deletions whose tombstones are still there, in the backups only: the stored snapshot is
// read, not changed. True means nothing is owed any more, also when there was no tombstone. After
// false the tombstones are all still there, so the next call repeats the whole work.
bool FocusRuntimeStore::applyPendingDeletions() const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    QuorvaneAccountDeletionTombstoneStore tombstones = layout().deletionTombstones();
    if (!tombstones.hasTombstones())
        return true;
    const bool isDataBackupClean = scrubBackupArchive(QuorvaneBackupFile::macosFocusRuntimeDataByUser());
    const bool isActivityBackupClean = scrubBackupArchive(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser());

    const FocusRuntimeStoreLoadOutcome outcome = load();
    // Deletions the user asked for and that are still owed to the backups.
    m_backupFloor->lift();
    const FocusRuntimeSnapshot cleared
        = clearedOfAccountData(outcome.snapshot().value_or(FocusRuntimeSnapshot::empty()));
    if (!writeSnapshotBackup(cleared.withoutUnlockState()))
        return false;
    if (!isDataBackupClean || !isActivityBackupClean)
        return false;
    // The scrubs above filter by these tombstones, so they may go only after both archives and the
    // snapshot backup are written.
    tombstones.removeAll();
    logInfo(lcFocusRuntime(), "pending_deletions_applied");
    return true;
}

// Tells whether the pending switch named the account, and removes the record if so. The record
// holds a snapshot of each side, and a later rollback would write the previous one back into the
// store. A record that cannot be decoded counts as naming the account; other errors go to the
// caller, which assumes the same.
bool FocusRuntimeStore::discardPendingSwitchInvolving(const QString &userID) const
{
    FocusRuntimeAccountDataLayout keys = layout();
    if (!keys.hasPendingAccountSwitch())
        return false;
    std::optional<FocusRuntimePendingAccountSwitch> pending;
    try {
        pending = keys.pendingAccountSwitch(m_clock.now());
    } catch (const DecodingError &) {
        removePendingAccountSwitch();
        return true;
    } catch (const UserDefaultsError &) {
        // Not data at all: as undecodable as a record that does not parse.
        removePendingAccountSwitch();
        return true;
    }
    if (!pending || !pending->involves(userID))
        return false;
    removePendingAccountSwitch();
    return true;
}

bool FocusRuntimeStore::removeLegacyActivity(const QString &userID) const
{
    // Both steps run before their results are combined, so a failure in the map does not skip the
    // backup.
    const bool isRemoved = removeAccountRecord(layout().legacyActivityStore(), userID);
    const bool isBackupClean = scrubBackupArchive(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser());
    return isRemoved && isBackupClean;
}

// Rewrites a backup archive without the accounts that have a tombstone and leaves the other
// entries in it. False means the file may still hold deleted data.
bool FocusRuntimeStore::scrubBackupArchive(const QuorvaneBackupFile &file) const
{
    // A queued backup of the same file must not land after this one.
    m_backupQueue->waitUntilIdle();
    try {
        QuorvaneAccountScopedArchive archive = m_backupStore.read<QuorvaneAccountScopedArchive>(file).payload;
        archive.values = layout().deletionTombstones().removingTombstonedArchives(archive.values);
        m_backupStore.write(archive, file, m_clock.now());
        return true;
    } catch (const std::exception &error) {
        if (detail::isMissingBackupFile(error))
            return true;
        logWarning(
            lcFocusRuntime(), "backup_not_scrubbed", {{"file", file.relativePath()}, {"code", errorCode(error)}});
        return false;
    }
}

// Turns a failure into false instead of throwing, so that the caller goes on to the remaining
// stores.
bool FocusRuntimeStore::removeAccountRecord(QuorvaneAccountScopedStore store, const QString &accountID) const
{
    try {
        store.remove(accountID);
        return true;
    } catch (const std::exception &error) {
        // Removing the whole map instead would take every other account's data with it. The map stays as it is for
        // its owner to recover; the deletion stays pending.
        logCritical(
            lcFocusRuntime(), "account_data_not_purged", {{"archive", store.archiveKey()}, {"code", errorCode(error)}});
        return false;
    }
}

} // namespace quorvane
