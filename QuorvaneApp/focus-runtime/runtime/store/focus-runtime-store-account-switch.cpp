#include "focus-runtime-store.h"

#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"

namespace quorvane {

FocusRuntimeAccountData FocusRuntimeStore::loadAccountData(const QString &userIDText) const
{
    // What it reads or replaces must include the saves handed to the writer before it; the backups of the data
    // about to be replaced follow it before it goes.
    waitForSaves();
    flushWaitingBackups();
    const std::optional<QString> normalized = FocusRuntimeAccountDataLayout::normalizedAccountID(userIDText);
    if (!normalized)
        throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired);
    const QString &userID = *normalized;

    rollBackPendingAccountSwitch();

    FocusRuntimeAccountDataLayout keys = layout();
    const bool hasPendingDeletions = keys.deletionTombstones().hasTombstones();

    const FocusRuntimeStoreLoadOutcome outcome = load();
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    switch (outcome.outcomeCase()) {
    case FocusRuntimeStoreLoadOutcome::Case::Loaded:
        snapshot = *outcome.snapshot();
        break;
    case FocusRuntimeStoreLoadOutcome::Case::Absent:
        break;
    case FocusRuntimeStoreLoadOutcome::Case::Corrupt:
        // A cloud copy may be unreadable precisely because a deletion could not finish rewriting it.
        if (!(hasPendingDeletions && outcome.source() == FocusRuntimeSnapshotSource::ICloudBackup))
            throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired);
        break;
    }

    // Only a snapshot that was read, and is not possibly a deleted account's, holds its owner's data; any other
    // one is nobody's, so that nothing is saved from it over an account's record.
    bool holdsOwnersData = outcome.outcomeCase() == FocusRuntimeStoreLoadOutcome::Case::Loaded;
    if (hasPendingDeletions) {
        // Only data that may be a deleted account's is dropped. Clearing the snapshot of an account that still
        // exists would hand that account empty data and then save it over its own record.
        std::optional<QString> owner = FocusRuntimeAccountDataLayout::normalizedAccountID(snapshot.ownerUserID);
        if (!owner)
            owner = keys.activeAccountID();
        if (!owner || isTombstoned(*owner)) {
            snapshot = clearedOfAccountData(snapshot);
            holdsOwnersData = false;
        }
    }

    if (applyPendingDeletions()) {
        QuorvaneAccountScopedStore accountStore = keys.accountDataStore();
        if (!writeAccountArchive(accountStore))
            throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired);
    }

    snapshot = claimLegacyData(snapshot);

    std::optional<QString> previousOwner;
    const std::optional<QString> marker = keys.activeAccountID();
    if (marker && holdsOwnersData) {
        previousOwner = FocusRuntimeAccountDataLayout::normalizedAccountID(snapshot.ownerUserID);
        if (!previousOwner)
            previousOwner = marker;
    }
    if (previousOwner) {
        if (*previousOwner == userID) {
            writeActiveAccountID(userID);
            return snapshot.accountData();
        }
        writeAccountRecord(snapshot.accountData(), *previousOwner);
    }

    const FocusRuntimeAccountData record
        = keys.accountDataStore().load<FocusRuntimeAccountData>(userID).value_or(FocusRuntimeAccountData::empty());
    FocusRuntimeSnapshot next = record.snapshot(snapshot);
    next.ownerUserID = userID;

    writePendingAccountSwitch(FocusRuntimePendingAccountSwitch {.previousAccountID = previousOwner,
        .previousSnapshot = snapshot,
        .nextAccountID = userID,
        .nextSnapshot = next});
    try {
        save(next);
        writeActiveAccountID(userID);
        removePendingAccountSwitch();
    } catch (const std::exception &) {
        // The runtime keeps the previous owner's data live after a failure, so the stored state must be the
        // previous owner's again, also when only the last steps failed. A failed rollback replaces the error with
        // its own and leaves the record for the next load.
        rollBackPendingAccountSwitch();
        throw;
    }
    return record;
}

void FocusRuntimeStore::rollBackPendingAccountSwitch() const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    const std::optional<FocusRuntimePendingAccountSwitch> pending = layout().pendingAccountSwitch(m_clock.now());
    if (!pending)
        return;

    // A stored snapshot that still belongs to the previous owner was never replaced by the switch, or was saved
    // again by that owner after the switch failed: it is at least as new as the copy in the record. Only a
    // previous owner's snapshot can be told apart this way; an ownerless one is always put back from the record.
    const std::optional<FocusRuntimeSnapshot> stored
        = pending->previousAccountID ? decodedCurrentSnapshot() : std::nullopt;
    const bool isPreviousOwnersSnapshot = stored && stored->ownerUserID == pending->previousAccountID;
    if (!isPreviousOwnersSnapshot) {
        FocusRuntimeSnapshot previous = pending->previousSnapshot;
        previous.ownerUserID = pending->previousAccountID;
        writeSnapshot(previous);
        scheduleSnapshotBackup(previous.withoutUnlockState());
    }

    if (pending->previousAccountID)
        writeActiveAccountID(*pending->previousAccountID);
    else
        removeActiveAccountID();
    removePendingAccountSwitch();
}

void FocusRuntimeStore::releaseActiveAccount() const
{
    // What it reads or replaces must include the saves handed to the writer before it; the backups of the signed-in
    // account's data follow it before it goes.
    waitForSaves();
    flushWaitingBackups();
    removeActiveAccountID();
}

bool FocusRuntimeStore::isTombstoned(const QString &accountID) const
{
    return !layout().deletionTombstones().removingTombstonedArchives({{accountID, QByteArray()}}).contains(accountID);
}

} // namespace quorvane
