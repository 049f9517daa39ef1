#pragma once

#include "focus-runtime/account-data/focus-runtime-account-data-layout.h"
#include "focus-runtime/account-data/focus-runtime-legacy-account-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-record-pages.h"
#include "focus-runtime/runtime/store/focus-runtime-backup-cadence.h"
#include "focus-runtime/runtime/store/focus-runtime-backup-floor.h"
#include "focus-runtime/runtime/store/focus-runtime-backup-queue.h"
#include "focus-runtime/runtime/store/focus-runtime-persistence-error.h"
#include "focus-runtime/runtime/store/focus-runtime-snapshot-encoder.h"
#include "focus-runtime/runtime/store/focus-runtime-store-load-outcome.h"

#include "ledger/backup/quorvane-backup-file-store.h"
#include "ledger/backup/quorvane-backup-status.h"
#include "ledger/backup/quorvane-backup-write-status.h"

#include "foundation/clock.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvane {

class QuorvaneAccountScopedStore;
class UserDefaults;

/// What a successful save left undone.
struct FocusRuntimeSaveReport {
    /// The message of the failure to store the owner's own copy of its data; none when it was stored or there was
    /// no owner to store it for. The device's snapshot is saved either way.
    std::optional<QString> accountDataFailure;

    friend bool operator==(const FocusRuntimeSaveReport &, const FocusRuntimeSaveReport &) = default;
};

/// How a save handed to the writer ended.
struct FocusRuntimeBackgroundSaveOutcome {
    /// The message of the error that kept the snapshot from being written; the earlier snapshot then stays.
    std::optional<QString> failure;
    FocusRuntimeSaveReport report;
};

/// Persists the focus runtime: the snapshot under one user-defaults key, read back and compared on every write; a
/// copy without unlock state in the snapshot backup file, written on the store's own serial queue; and the owner's
/// share of it in the per-account archives. Older data is adopted from the previous key or from the backup when
/// the current key is empty. Stored data that fails to decode is reported and never overwritten here.
///
/// Used from the main thread. A save encodes and writes on the store's writer thread, re-encoding only the day
/// records that changed; `save` returns once both are written, `saveInBackground` at once; the backup files follow on
/// the backup queue at the pace of `FocusRuntimeBackupCadence`: a save that changes anything but today's counted
/// seconds is copied at once, usage waits for a time that grows with the history, and whatever waits is written when
/// the backups are waited for (quitting), at sign-out, before an account switch and when the store goes. The store is
/// shared, not copied: the runtime and the tasks it schedules hold the same instance.
class FocusRuntimeStore {
public:
    static constexpr QStringView snapshotKey = FocusRuntimeAccountDataLayout::snapshotKey;
    static constexpr QStringView legacySnapshotKey = u"mac-focus.snapshot.v4";
    static constexpr QStringView activeAccountIDKey = FocusRuntimeAccountDataLayout::activeAccountIDKey;
    static constexpr QStringView accountDataArchiveKey = FocusRuntimeAccountDataLayout::accountDataArchiveKey;
    static constexpr QStringView dataScopingVersionKey = FocusRuntimeAccountDataLayout::dataScopingVersionKey;
    static constexpr QStringView accountArchivesBackupStatusKey = u"mac-focus.activities-by-account.backup-status.v1";

    /// `defaults` and `clock` must outlive the store.
    FocusRuntimeStore(UserDefaults &defaults, QuorvaneBackupFileStore backupStore, const Clock &clock);
    /// Waits for the backup writes still queued.
    virtual ~FocusRuntimeStore();
    FocusRuntimeStore(const FocusRuntimeStore &) = delete;
    FocusRuntimeStore &operator=(const FocusRuntimeStore &) = delete;

    [[nodiscard]] UserDefaults &defaults() const { return m_defaults; }

    /// The stored snapshot: the current key, else the older key (adopted without unlock state), else the snapshot
    /// backup (read on the backup queue). Data that does not decode is reported as corrupt and left untouched.
    [[nodiscard]] FocusRuntimeStoreLoadOutcome load() const;
    /// Reads the snapshot backup and adopts it under the current key; absent without a container or a backup file.
    /// From then on no snapshot backup is written that holds less than the adopted one (see `FocusRuntimeBackupFloor`),
    /// until the user removes data themselves.
    [[nodiscard]] FocusRuntimeStoreLoadOutcome loadFromBackup() const;
    /// The user changed the controls themselves: those they removed may go from the snapshot backup.
    void acceptUserControls(const QList<Control> &controls) const;

    /// Writes the snapshot under the current key, a write the defaults read back and confirm before it commits.
    /// Throws the encoder's or the defaults' error; the earlier snapshot then stays.
    virtual void writeSnapshot(const FocusRuntimeSnapshot &snapshot) const;
    /// Returns at once; the copy is written to the snapshot backup file on the backup queue, without waiting for a
    /// cadence. Failures are logged.
    void scheduleSnapshotBackup(const FocusRuntimeSnapshot &snapshot) const;
    /// Writes the snapshot, owned by the active account when it names none, then hands a copy without unlock state
    /// to the backup and stores the owner's share. Throws like `writeSnapshot`, and then has done nothing else. Both
    /// writes are confirmed when it returns; the backups are queued.
    FocusRuntimeSaveReport save(const FocusRuntimeSnapshot &snapshot) const;
    /// Returns at once and saves as `save` does on the writer thread, after every save handed over before it. A save
    /// handed over while an earlier one still waits to start replaces it, so a burst of changes makes one write; only
    /// the replacing save's `done` then runs, on the writer thread, once the snapshot and the account's copy are
    /// written or the save failed.
    void saveInBackground(const FocusRuntimeSnapshot &snapshot,
        std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const;
    /// As above, with the snapshot's day records given by `dayRecords` instead of its own list, which is ignored: the
    /// writer puts the pages together, and the caller changes its records on without copying its history.
    void saveInBackground(const FocusRuntimeSnapshot &snapshot, FocusRuntimeDayRecordPages dayRecords,
        std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const;
    /// Waits until every save handed over so far is written or has failed. Every other reading or writing entry point
    /// (loading, switching accounts, claiming, purging) does so first.
    void waitForSaves() const;
    /// Stores the owner's share of the snapshot in the per-account archives and queues a backup of the archives.
    FocusRuntimeSaveReport saveAccountData(const FocusRuntimeSnapshot &snapshot) const;

    /// The keys of the per-account data over this store's defaults.
    [[nodiscard]] FocusRuntimeAccountDataLayout layout() const { return FocusRuntimeAccountDataLayout(m_defaults); }

    /// Writes the copy to the snapshot backup file after every backup write queued before it; false (logged) when
    /// it was not written.
    [[nodiscard]] bool writeSnapshotBackup(const FocusRuntimeSnapshot &snapshot) const;

    /// Restores the per-account archives from their backup file when none are stored. False only when the backup
    /// exists but cannot be read or restored.
    [[nodiscard]] bool writeAccountArchive(QuorvaneAccountScopedStore &accountScopedStore) const;
    /// Writes the archives, account id to stored record, to the per-account data backup file and records the outcome
    /// under the backup status key; true when the file was written. Queued backups are written first.
    bool writeActivitiesBackup(const QMap<QString, QByteArray> &archiveValues) const;
    /// Writes every archive of `archiveKey` to the per-account archives backup file and records the outcome under
    /// the backup status key. Does nothing when no archive is stored; never throws. Queued backups are written first.
    void backUpStoredActivities(const QString &archiveKey) const;
    /// The outcome of the last backup of the per-account data; not attempted when none is stored or it is unreadable.
    [[nodiscard]] QuorvaneBackupWriteStatus loadActivitiesBackupStatus() const;

    // Switching the snapshot between accounts.

    /// Makes the account the owner of the stored snapshot and returns its data. The switch is journaled: a switch
    /// record is written first, then the account's snapshot, then the active-account marker, and the record is
    /// removed last; a switch interrupted on the way is rolled back by the next load before anything else happens.
    /// Finishes pending deletions and claims data stored before accounts existed on the way. Throws recoveryRequired
    /// for a blank id, a corrupt snapshot or an unreadable archives backup, and the error of any step that fails;
    /// the snapshot and the marker are then as they were before the switch.
    [[nodiscard]] FocusRuntimeAccountData loadAccountData(const QString &userID) const;
    /// Puts the snapshot and the marker of an unfinished switch back as they were before it. A switch record that
    /// cannot be decoded throws its `DecodingError` and stays.
    void rollBackPendingAccountSwitch() const;
    /// From now on the snapshot belongs to no account: what is saved while nobody is signed in is nobody's data.
    /// Throws the defaults' error.
    void releaseActiveAccount() const;

    // Claiming data stored before accounts existed.

    /// Moves the older per-account map, the older activity map and the snapshot's data into the per-account map,
    /// once per installation, and returns the snapshot to continue with: cleared of account data after a claim,
    /// unchanged when the claim has already run. Data no account can safely be given is kept under the unclaimed
    /// account. Throws the error of the first step that fails; what was saved before stays saved.
    [[nodiscard]] FocusRuntimeSnapshot claimLegacyData(const FocusRuntimeSnapshot &snapshot) const;
    /// Merges every record of the older per-account map into the per-account map; the older map stays.
    void migrateV2AccountData() const;
    /// The older activity map, account id to activity, restored from its backup file when it holds nothing and no
    /// deletion is pending. Throws for a corrupt map, an undecodable activity or an unreadable backup.
    [[nodiscard]] QMap<QString, FocusRuntimeLegacyAccountActivity> loadLegacyActivities() const;
    /// The account that receives the snapshot's controls: the one whose activity refers to them most often, else
    /// the snapshot's owner, else the candidate when it is the only account with activity; none when that is not
    /// one account.
    [[nodiscard]] static std::optional<QString> resolveLegacyOwner(
        const QMap<QString, FocusRuntimeLegacyAccountActivity> &activities, const QSet<QUuid> &controlIDs,
        const std::optional<QString> &candidate, const std::optional<QString> &owner);
    /// Saves the record merged into the account's stored one, which stays the primary side.
    void mergeAndSaveAccountData(const FocusRuntimeAccountData &record, const QString &accountID) const;
    /// Removes the older activity map and the claimed accounts' entries from its backup file; never fails.
    void clearLegacyActivities(const QSet<QString> &claimedAccountIDs) const;

    // Deleting an account's data.

    /// Removes the account's data from this computer and its backups, and returns the snapshot to continue with:
    /// cleared when it held the account's data, as stored otherwise. Never fails: the account's tombstone stays
    /// pending until every backup is known to be clean. Other accounts' data is never removed.
    [[nodiscard]] FocusRuntimeSnapshot purgeAccountData(const QString &userID) const;
    /// Cleans the backup files of every deleted account; true when no deletion is pending afterwards.
    bool applyPendingDeletions() const;
    /// Removes a switch record that names the account or cannot be decoded; true when one was removed.
    bool discardPendingSwitchInvolving(const QString &userID) const;
    /// Removes the account from the older activity map and from its backup file; true when both are clean.
    bool removeLegacyActivity(const QString &userID) const;
    /// Rewrites the backup file without the entries of deleted accounts; true when written or when there is no such
    /// file, false when it cannot be read or written (it is then left as it is). Queued backups are written first.
    bool scrubBackupArchive(const QuorvaneBackupFile &file) const;

    /// Where the snapshot backup stands; read on the backup queue, after every write queued before.
    [[nodiscard]] QuorvaneBackupStatus snapshotBackupStatus() const;
    /// Writes the backups still waiting for their time, then waits until every backup write queued so far has run.
    void waitForBackups() const;
    /// Waits until the backup writes queued so far have run; those waiting for their time keep waiting.
    void waitForQueuedBackups() const;

protected:
    // The single writes the account switch is made of, in the order a switch makes them. Each either happens
    // completely or throws; the journal relies on nothing else.

    /// Stores the record under the account in the per-account map, read back; throws the archive store's error.
    virtual void writeAccountRecord(const FocusRuntimeAccountData &record, const QString &accountID) const;
    virtual void writePendingAccountSwitch(const FocusRuntimePendingAccountSwitch &record) const;
    virtual void removePendingAccountSwitch() const;
    /// Throws `QuorvaneAccountScopedStoreError` InvalidAccountID for a blank id.
    virtual void writeActiveAccountID(const QString &accountID) const;
    virtual void removeActiveAccountID() const;

private:
    [[nodiscard]] std::optional<QByteArray> storedData(QStringView key) const;
    [[nodiscard]] std::optional<QString> activeAccountID() const;
    /// Whose data a snapshot without an owner is: the active account, or the previous owner of an unfinished switch;
    /// nobody's once the account was released.
    [[nodiscard]] std::optional<QString> ownerOfUnownedSnapshot(Date now) const;
    FocusRuntimeSaveReport saveAccountDataOf(const FocusRuntimeSnapshot &snapshot, const QString &owner) const;
    /// A save's writes, on the writer thread, at the moment given: the clock belongs to the main thread. The
    /// snapshot's owner is already settled; none means nobody's.
    FocusRuntimeSaveReport saveOnWriter(const FocusRuntimeSnapshot &snapshot, Date now) const;
    void handOverSave(const FocusRuntimeSnapshot &snapshot, std::optional<FocusRuntimeDayRecordPages> dayRecords,
        std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const;
    /// Runs the save waiting to start, if any.
    void writeWaitingSave() const;
    /// Queues a write of the snapshot backup file, dated `updatedAt`.
    void queueSnapshotBackupAt(const FocusRuntimeSnapshot &snapshot, Date updatedAt) const;
    /// Hands a save's backup copy to the cadences of both files; the account's archives only when the save stored
    /// them. On the writer thread, at the save's moment.
    void followSave(const FocusRuntimeSnapshot &copy, bool isAccountDataStored, Date now) const;
    /// Queues the backups that wait for their time, at once.
    void flushWaitingBackups() const;
    /// The archives' backup is written now by other means: nothing of it waits any more.
    void noteActivitiesWritten(Date now) const;
    /// The snapshot under the current key; none when it is missing or does not decode.
    [[nodiscard]] std::optional<FocusRuntimeSnapshot> decodedCurrentSnapshot() const;
    void removeKey(QStringView key) const;
    void storeBackupWriteStatus(const QuorvaneBackupWriteStatus &status) const;
    /// As the public forms, at the moment given: they also run on the backup queue, where the clock is not read.
    bool writeActivitiesBackupAt(const QMap<QString, QByteArray> &archiveValues, Date now) const;
    void backUpStoredActivitiesAt(const QString &archiveKey, Date now) const;
    /// Queues a backup of every archive of `archiveKey`, read when it runs, at once.
    void scheduleActivitiesBackup(const QString &archiveKey) const;
    void queueActivitiesBackupAt(const QString &archiveKey, Date now) const;
    /// Whether the account has a pending deletion tombstone.
    [[nodiscard]] bool isTombstoned(const QString &accountID) const;
    /// Removes the account's record from one per-account map; false (logged) when the map cannot be read, which
    /// leaves every other account's record in place.
    bool removeAccountRecord(QuorvaneAccountScopedStore store, const QString &accountID) const;

    UserDefaults &m_defaults;
    QuorvaneBackupFileStore m_backupStore;
    const Clock &m_clock;
    std::unique_ptr<FocusRuntimeBackupQueue> m_backupQueue;
    std::shared_ptr<FocusRuntimeBackupFloor> m_backupFloor;
    /// Runs the encoding and the confirmed writes of a save while the main thread waits.
    std::unique_ptr<FocusRuntimeBackupQueue> m_writer;
    std::unique_ptr<FocusRuntimeSnapshotEncoder> m_encoder;
    struct WaitingSave {
        FocusRuntimeSnapshot snapshot;
        /// When given, the snapshot's day records.
        std::optional<FocusRuntimeDayRecordPages> dayRecords;
        Date now;
        std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done;
    };
    struct WaitingSaves {
        std::mutex lock;
        /// The save a queued writer job will take; a newer one replaces it until the job starts.
        std::optional<WaitingSave> next;
    };
    std::unique_ptr<WaitingSaves> m_waitingSaves;
    /// The length of the snapshot's stored text at the last save: the measure of both backup files' size, which
    /// grows with the same history.
    mutable std::atomic<std::int64_t> m_lastSnapshotBytes = 0;
    struct BackupCadences {
        std::mutex lock;
        /// The copy last handed to the snapshot backup or waiting for it, and the moment of its save.
        std::optional<FocusRuntimeSnapshot> reference;
        Date referenceAt;
        FocusRuntimeBackupCadence snapshot;
        FocusRuntimeBackupCadence activities;
    };
    std::unique_ptr<BackupCadences> m_cadences;
};

} // namespace quorvane
