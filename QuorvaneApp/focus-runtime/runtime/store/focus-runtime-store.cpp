#include "focus-runtime-store.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/store/focus-runtime-store-failures.h"

#include "account/archives/quorvane-account-scoped-store.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"
#include "ledger/backup/quorvane-backup-write-status.h"

#include "defaults/user-defaults.h"
#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

FocusRuntimeSnapshot decodeSnapshot(const QByteArray &data)
{
    return FocusRuntimeSnapshot::fromJson(
        parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))),
        DateEncoding::SecondsSinceReference);
}

using detail::isNothingStored;

/// Whether the floor keeps the snapshot backup from being replaced by `snapshot`; logged when it does.
bool isKeptFromShrinking(const FocusRuntimeBackupFloor &floor, const FocusRuntimeSnapshot &snapshot)
{
    const std::optional<QString> shortfall = floor.shortfall(snapshot);
    if (shortfall)
        logWarning(lcFocusRuntime(), "snapshot_backup_kept", {{"lacks", *shortfall}});
    return shortfall.has_value();
}

} // namespace

FocusRuntimeStore::FocusRuntimeStore(UserDefaults &defaults, QuorvaneBackupFileStore backupStore, const Clock &clock)
    : m_defaults(defaults)
    , m_backupStore(std::move(backupStore))
    , m_clock(clock)
    , m_backupQueue(std::make_unique<FocusRuntimeBackupQueue>())
    , m_backupFloor(std::make_shared<FocusRuntimeBackupFloor>())
    , m_writer(std::make_unique<FocusRuntimeBackupQueue>())
    , m_encoder(std::make_unique<FocusRuntimeSnapshotEncoder>())
    , m_waitingSaves(std::make_unique<WaitingSaves>())
    , m_cadences(std::make_unique<BackupCadences>())
{
}

FocusRuntimeStore::~FocusRuntimeStore()
{
    // The queued work reads the members below; the queues' own destructors would run it after they are gone. Backups
    // still waiting for their time are written now.
    m_writer->waitUntilIdle();
    waitForBackups();
}

std::optional<QByteArray> FocusRuntimeStore::storedData(QStringView key) const
{
    return m_defaults.data(key.toString());
}

std::optional<QString> FocusRuntimeStore::activeAccountID() const
{
    try {
        return layout().activeAccountID();
    } catch (const UserDefaultsError &error) {
        logWarning(lcFocusRuntime(), "active_account_unreadable", {{"code", error.code()}});
        return std::nullopt;
    }
}

std::optional<QString> FocusRuntimeStore::ownerOfUnownedSnapshot(Date now) const
{
    // While a switch is unfinished the marker may already name the next account, but what the runtime has live is
    // still the previous owner's: the account the next load rolls the snapshot back to.
    const std::optional<QString> marker = activeAccountID();
    if (!marker)
        return std::nullopt;
    try {
        FocusRuntimeAccountDataLayout keys = layout();
        if (keys.hasPendingAccountSwitch()) {
            if (const std::optional<FocusRuntimePendingAccountSwitch> pending = keys.pendingAccountSwitch(now))
                return pending->previousAccountID;
        }
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_switch_unreadable", {{"code", errorCode(error)}});
    }
    return marker;
}

std::optional<FocusRuntimeSnapshot> FocusRuntimeStore::decodedCurrentSnapshot() const
{
    try {
        if (const std::optional<QByteArray> data = storedData(snapshotKey))
            return decodeSnapshot(*data);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "snapshot_unreadable", {{"source", "currentLocal"}, {"code", errorCode(error)}});
    }
    return std::nullopt;
}

void FocusRuntimeStore::removeKey(QStringView key) const
{
    try {
        m_defaults.remove(key.toString());
    } catch (const UserDefaultsError &error) {
        logWarning(lcFocusRuntime(), "snapshot_key_not_removed", {{"key", key.toString()}, {"code", error.code()}});
    }
}

FocusRuntimeStoreLoadOutcome FocusRuntimeStore::load() const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    std::optional<QByteArray> current;
    try {
        current = storedData(snapshotKey);
    } catch (const UserDefaultsError &error) {
        // A value the defaults cannot hand over is as unreadable as one that does not decode, and just as much the
        // user's data: keep it and stop writing.
        logCritical(lcFocusRuntime(), "snapshot_unreadable", {{"source", "currentLocal"}, {"code", error.code()}});
        return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::CurrentLocal);
    }
    if (current) {
        try {
            FocusRuntimeSnapshot snapshot = decodeSnapshot(*current);
            removeKey(legacySnapshotKey);
            return FocusRuntimeStoreLoadOutcome::loaded(std::move(snapshot), FocusRuntimeSnapshotSource::CurrentLocal);
        } catch (const DecodingError &error) {
            logCritical(lcFocusRuntime(), "snapshot_unreadable",
                {{"source", "currentLocal"}, {"code", error.code()}, {"key_path", error.keyPath()}});
            return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::CurrentLocal);
        }
    }

    std::optional<QByteArray> legacy;
    try {
        legacy = storedData(legacySnapshotKey);
    } catch (const UserDefaultsError &error) {
        logCritical(lcFocusRuntime(), "snapshot_unreadable", {{"source", "legacyLocal"}, {"code", error.code()}});
        return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::LegacyLocal);
    }
    if (legacy) {
        FocusRuntimeSnapshot adopted;
        try {
            adopted = decodeSnapshot(*legacy).withoutUnlockState();
        } catch (const DecodingError &error) {
            logCritical(lcFocusRuntime(), "snapshot_unreadable",
                {{"source", "legacyLocal"}, {"code", error.code()}, {"key_path", error.keyPath()}});
            return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::LegacyLocal);
        }
        try {
            writeSnapshot(adopted);
        } catch (const std::exception &error) {
            logCritical(
                lcFocusRuntime(), "snapshot_adoption_failed", {{"source", "legacyLocal"}, {"code", errorCode(error)}});
            return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::LegacyLocal);
        }
        removeKey(legacySnapshotKey);
        scheduleSnapshotBackup(adopted);
        logInfo(lcFocusRuntime(), "snapshot_adopted", {{"source", "legacyLocal"}});
        return FocusRuntimeStoreLoadOutcome::loaded(std::move(adopted), FocusRuntimeSnapshotSource::LegacyLocal);
    }

    return m_backupQueue->sync([this] { return loadFromBackup(); });
}

FocusRuntimeStoreLoadOutcome FocusRuntimeStore::loadFromBackup() const
{
    try {
        const FocusRuntimeSnapshot adopted
            = m_backupStore.read<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot())
                  .payload.withoutUnlockState();
        writeSnapshot(adopted);
        m_backupFloor->raiseTo(adopted);
        logInfo(lcFocusRuntime(), "snapshot_adopted", {{"source", "iCloudBackup"}});
        return FocusRuntimeStoreLoadOutcome::loaded(adopted, FocusRuntimeSnapshotSource::ICloudBackup);
    } catch (const std::exception &error) {
        if (isNothingStored(error))
            return FocusRuntimeStoreLoadOutcome::absent();
        logCritical(lcFocusRuntime(), "snapshot_unreadable", {{"source", "iCloudBackup"}, {"code", errorCode(error)}});
        return FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::ICloudBackup);
    }
}

void FocusRuntimeStore::acceptUserControls(const QList<Control> &controls) const
{
    m_backupFloor->acceptControls(controls);
}

void FocusRuntimeStore::writeSnapshot(const FocusRuntimeSnapshot &snapshot) const
{
    // The defaults read the value back and compare it inside the write's transaction; a second read here would
    // only copy the whole history once more.
    const QByteArray text = m_encoder->snapshotText(snapshot);
    m_lastSnapshotBytes.store(text.size());
    m_defaults.set(snapshotKey.toString(), DefaultsValue::data(text));
}

void FocusRuntimeStore::scheduleSnapshotBackup(const FocusRuntimeSnapshot &snapshot) const
{
    // The moment is read here: the clock belongs to the main thread. A copy handed over on its own is one the store
    // took from elsewhere (an adopted or restored snapshot): it is written at once and is the copy later saves are
    // compared with.
    const Date now = m_clock.now();
    const std::lock_guard lock(m_cadences->lock);
    m_cadences->reference = snapshot;
    m_cadences->referenceAt = now;
    (void)m_cadences->snapshot.takeWaiting();
    m_cadences->snapshot.noteWritten(now, m_lastSnapshotBytes.load());
    queueSnapshotBackupAt(snapshot, now);
}

void FocusRuntimeStore::queueSnapshotBackupAt(const FocusRuntimeSnapshot &snapshot, Date updatedAt) const
{
    m_backupQueue->async([backupStore = m_backupStore, floor = m_backupFloor, snapshot, updatedAt] {
        if (isKeptFromShrinking(*floor, snapshot))
            return;
        try {
            backupStore.write(snapshot, QuorvaneBackupFile::macosFocusRuntimeSnapshot(), updatedAt);
        } catch (const std::exception &error) {
            logWarning(lcFocusRuntime(), "snapshot_backup_failed", {{"code", errorCode(error)}});
        }
    });
}

void FocusRuntimeStore::followSave(const FocusRuntimeSnapshot &copy, bool isAccountDataStored, Date now) const
{
    const std::lock_guard lock(m_cadences->lock);
    const FocusRuntimeBackupChange change
        = m_cadences->reference ? backupChangeBetween(*m_cadences->reference, copy) : FocusRuntimeBackupChange::Lasting;
    if (change != FocusRuntimeBackupChange::None) {
        m_cadences->reference = copy;
        m_cadences->referenceAt = now;
    }
    const std::int64_t bytes = m_lastSnapshotBytes.load();
    if (m_cadences->snapshot.shouldWriteOnSave(change, now)) {
        m_cadences->snapshot.noteWritten(now, bytes);
        queueSnapshotBackupAt(*m_cadences->reference, m_cadences->referenceAt);
    }
    if (isAccountDataStored && m_cadences->activities.shouldWriteOnSave(change, now)) {
        m_cadences->activities.noteWritten(now, bytes);
        queueActivitiesBackupAt(accountDataArchiveKey.toString(), now);
    }
    if (change != FocusRuntimeBackupChange::None)
        logDebug(lcFocusRuntime(), "backup_followed_save",
            {{"lasting", change == FocusRuntimeBackupChange::Lasting},
                {"snapshot_waiting", m_cadences->snapshot.isWaiting()},
                {"activities_waiting", m_cadences->activities.isWaiting()}});
}

void FocusRuntimeStore::flushWaitingBackups() const
{
    const Date now = m_clock.now();
    const std::lock_guard lock(m_cadences->lock);
    if (m_cadences->snapshot.takeWaiting() && m_cadences->reference) {
        m_cadences->snapshot.noteWritten(now, m_lastSnapshotBytes.load());
        queueSnapshotBackupAt(*m_cadences->reference, m_cadences->referenceAt);
    }
    if (m_cadences->activities.takeWaiting()) {
        m_cadences->activities.noteWritten(now, m_lastSnapshotBytes.load());
        queueActivitiesBackupAt(accountDataArchiveKey.toString(), now);
    }
}

void FocusRuntimeStore::noteActivitiesWritten(Date now) const
{
    const std::lock_guard lock(m_cadences->lock);
    (void)m_cadences->activities.takeWaiting();
    m_cadences->activities.noteWritten(now, m_lastSnapshotBytes.load());
}

FocusRuntimeSaveReport FocusRuntimeStore::save(const FocusRuntimeSnapshot &snapshot) const
{
    // Encoding and writing grow with the history, and so may the owner's lookup: the defaults compare keys on whole
    // rows, the snapshot's included. The main thread only waits for them, behind any save handed over before.
    return m_writer->sync([this, &snapshot, now = m_clock.now()] {
        FocusRuntimeSnapshot owned = snapshot;
        // The backup keeps its copy for a while; sharing the caller's list, it would make the caller's next change
        // of a record copy the whole history on its own thread.
        owned.dayActivity.dayRecords
            = QList<DayRecord>(snapshot.dayActivity.dayRecords.cbegin(), snapshot.dayActivity.dayRecords.cend());
        if (!owned.ownerUserID)
            owned.ownerUserID = ownerOfUnownedSnapshot(now);
        return saveOnWriter(std::move(owned), now);
    });
}

void FocusRuntimeStore::saveInBackground(
    const FocusRuntimeSnapshot &snapshot, std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const
{
    handOverSave(snapshot, std::nullopt, std::move(done));
}

void FocusRuntimeStore::saveInBackground(const FocusRuntimeSnapshot &snapshot, FocusRuntimeDayRecordPages dayRecords,
    std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const
{
    handOverSave(snapshot, std::move(dayRecords), std::move(done));
}

void FocusRuntimeStore::handOverSave(const FocusRuntimeSnapshot &snapshot,
    std::optional<FocusRuntimeDayRecordPages> dayRecords,
    std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> done) const
{
    // The hand-over reads no stored data: the writer's last save leaves little of the defaults' cache to the main
    // thread, and reading waits for a write in progress. The owner is still the account live at the hand-over: only
    // the store moves the marker or records a switch, and always after waiting for the writer, so the writer finds
    // them as they are now, and a switch never lends its next account an earlier save.
    const Date now = m_clock.now();
    bool isJobQueued = false;
    {
        const std::lock_guard lock(m_waitingSaves->lock);
        isJobQueued = m_waitingSaves->next.has_value();
        m_waitingSaves->next = WaitingSave {
            .snapshot = snapshot, .dayRecords = std::move(dayRecords), .now = now, .done = std::move(done)};
    }
    if (!isJobQueued)
        m_writer->async([this] { writeWaitingSave(); });
}

void FocusRuntimeStore::writeWaitingSave() const
{
    std::optional<WaitingSave> waiting;
    {
        const std::lock_guard lock(m_waitingSaves->lock);
        waiting.swap(m_waitingSaves->next);
    }
    if (!waiting)
        return;
    FocusRuntimeBackgroundSaveOutcome outcome;
    try {
        // A list shared with the main thread would make its next change of a record copy the whole history, and
        // the backup keeps what it is given for a while.
        if (waiting->dayRecords) {
            waiting->snapshot.dayActivity.dayRecords = waiting->dayRecords->records();
            waiting->dayRecords.reset();
        } else {
            waiting->snapshot.dayActivity.dayRecords = QList<DayRecord>(
                waiting->snapshot.dayActivity.dayRecords.cbegin(), waiting->snapshot.dayActivity.dayRecords.cend());
        }
        if (!waiting->snapshot.ownerUserID)
            waiting->snapshot.ownerUserID = ownerOfUnownedSnapshot(waiting->now);
        outcome.report = saveOnWriter(waiting->snapshot, waiting->now);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "snapshot_not_saved", {{"code", errorCode(error)}, {"background", true}});
        outcome.failure = errorMessage(error);
    }
    if (waiting->done)
        waiting->done(outcome);
}

void FocusRuntimeStore::waitForSaves() const
{
    m_writer->waitUntilIdle();
}

FocusRuntimeSaveReport FocusRuntimeStore::saveOnWriter(const FocusRuntimeSnapshot &snapshot, Date now) const
{
    writeSnapshot(snapshot);
    FocusRuntimeSaveReport report;
    bool isAccountDataStored = false;
    if (snapshot.ownerUserID) {
        try {
            writeAccountRecord(snapshot.accountData(), *snapshot.ownerUserID);
            isAccountDataStored = true;
        } catch (const std::exception &error) {
            // The device's snapshot is saved, but the account's own copy is what a later sign-in loads: the caller
            // must hear of it.
            logWarning(lcFocusRuntime(), "account_data_not_saved", {{"code", errorCode(error)}});
            report.accountDataFailure = errorMessage(error);
        }
    }
    followSave(snapshot.withoutUnlockState(), isAccountDataStored, now);
    return report;
}

FocusRuntimeSaveReport FocusRuntimeStore::saveAccountData(const FocusRuntimeSnapshot &snapshot) const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    const std::optional<QString> owner
        = snapshot.ownerUserID ? snapshot.ownerUserID : ownerOfUnownedSnapshot(m_clock.now());
    if (!owner)
        return {};
    return saveAccountDataOf(snapshot, *owner);
}

FocusRuntimeSaveReport FocusRuntimeStore::saveAccountDataOf(
    const FocusRuntimeSnapshot &snapshot, const QString &owner) const
{
    try {
        m_writer->sync([this, &snapshot, &owner] { writeAccountRecord(snapshot.accountData(), owner); });
    } catch (const std::exception &error) {
        // The device's snapshot is saved, but the account's own copy is what a later sign-in loads: the caller
        // must hear of it.
        logWarning(lcFocusRuntime(), "account_data_not_saved", {{"code", errorCode(error)}});
        return FocusRuntimeSaveReport {.accountDataFailure = errorMessage(error)};
    }
    scheduleActivitiesBackup(accountDataArchiveKey.toString());
    return {};
}

void FocusRuntimeStore::scheduleActivitiesBackup(const QString &archiveKey) const
{
    // The moment is read here: the clock belongs to the main thread. Account data saved on its own comes with a
    // sign-in, a switch or a claim: worth a copy at once.
    const Date now = m_clock.now();
    noteActivitiesWritten(now);
    queueActivitiesBackupAt(archiveKey, now);
}

void FocusRuntimeStore::queueActivitiesBackupAt(const QString &archiveKey, Date now) const
{
    // The archives are read when the backup runs, so the one that runs holds every save before it.
    m_backupQueue->async([this, archiveKey, now] { backUpStoredActivitiesAt(archiveKey, now); });
}

QuorvaneBackupWriteStatus FocusRuntimeStore::loadActivitiesBackupStatus() const
{
    try {
        if (const std::optional<QByteArray> data = storedData(accountArchivesBackupStatusKey))
            return QuorvaneBackupWriteStatus::fromJson(
                parseJson(std::string_view(data->constData(), static_cast<std::size_t>(data->size()))));
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "backup_status_unreadable", {{"code", errorCode(error)}});
    }
    return {};
}

void FocusRuntimeStore::storeBackupWriteStatus(const QuorvaneBackupWriteStatus &status) const
{
    try {
        m_defaults.set(accountArchivesBackupStatusKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(dumpJson(status.toJson()))));
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "backup_status_not_saved", {{"code", errorCode(error)}});
    }
}

bool FocusRuntimeStore::writeActivitiesBackup(const QMap<QString, QByteArray> &archiveValues) const
{
    // A queued backup of the same file must not land after this one, nor a waiting one, written from the archives
    // as they were.
    const Date now = m_clock.now();
    noteActivitiesWritten(now);
    m_backupQueue->waitUntilIdle();
    return writeActivitiesBackupAt(archiveValues, now);
}

bool FocusRuntimeStore::writeActivitiesBackupAt(const QMap<QString, QByteArray> &archiveValues, Date now) const
{
    storeBackupWriteStatus(loadActivitiesBackupStatus().markingPendingRetry(now));
    try {
        m_backupStore.write(QuorvaneAccountScopedArchive {.values = archiveValues},
            QuorvaneBackupFile::macosFocusRuntimeDataByUser(), now);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_archives_backup_failed", {{"code", errorCode(error)}});
        storeBackupWriteStatus(loadActivitiesBackupStatus().markingFailed(now, errorMessage(error)));
        return false;
    }
    storeBackupWriteStatus(QuorvaneBackupWriteStatus::synced(now));
    return true;
}

void FocusRuntimeStore::backUpStoredActivities(const QString &archiveKey) const
{
    const Date now = m_clock.now();
    noteActivitiesWritten(now);
    m_backupQueue->waitUntilIdle();
    backUpStoredActivitiesAt(archiveKey, now);
}

void FocusRuntimeStore::backUpStoredActivitiesAt(const QString &archiveKey, Date now) const
{
    QuorvaneAccountScopedStore accountStore(m_defaults, archiveKey);
    try {
        if (!accountStore.hasAnyArchive())
            return;
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_archives_unreadable", {{"code", errorCode(error)}});
        return;
    }
    QMap<QString, QByteArray> archives;
    try {
        archives = accountStore.archives();
    } catch (const std::exception &error) {
        // A map that cannot be read is recorded like a failed write: nothing of it reaches the backup.
        logWarning(lcFocusRuntime(), "account_archives_backup_failed", {{"code", errorCode(error)}});
        const QuorvaneBackupWriteStatus previous = loadActivitiesBackupStatus();
        storeBackupWriteStatus(previous.markingPendingRetry(now));
        storeBackupWriteStatus(previous.markingFailed(now, errorMessage(error)));
        return;
    }
    writeActivitiesBackupAt(archives, now);
}

bool FocusRuntimeStore::writeSnapshotBackup(const FocusRuntimeSnapshot &snapshot) const
{
    // The moment is read here: the clock belongs to the main thread. This copy replaces whatever waits: a waiting
    // copy written after it would put back what this one removed.
    const Date updatedAt = m_clock.now();
    {
        const std::lock_guard lock(m_cadences->lock);
        m_cadences->reference = snapshot;
        m_cadences->referenceAt = updatedAt;
        (void)m_cadences->snapshot.takeWaiting();
        m_cadences->snapshot.noteWritten(updatedAt, m_lastSnapshotBytes.load());
    }
    return m_backupQueue->sync([this, &snapshot, updatedAt] {
        if (isKeptFromShrinking(*m_backupFloor, snapshot))
            return false;
        try {
            m_backupStore.write(snapshot, QuorvaneBackupFile::macosFocusRuntimeSnapshot(), updatedAt);
            return true;
        } catch (const std::exception &error) {
            logWarning(lcFocusRuntime(), "snapshot_backup_failed", {{"code", errorCode(error)}});
            return false;
        }
    });
}

void FocusRuntimeStore::writeAccountRecord(const FocusRuntimeAccountData &record, const QString &accountID) const
{
    layout().accountDataStore().saveData(accountID, m_encoder->accountDataText(record), false);
}

void FocusRuntimeStore::writePendingAccountSwitch(const FocusRuntimePendingAccountSwitch &record) const
{
    layout().writePendingAccountSwitch(record);
}

void FocusRuntimeStore::removePendingAccountSwitch() const
{
    layout().removePendingAccountSwitch();
}

void FocusRuntimeStore::writeActiveAccountID(const QString &accountID) const
{
    layout().setActiveAccountID(accountID);
}

void FocusRuntimeStore::removeActiveAccountID() const
{
    layout().removeActiveAccountID();
}

bool FocusRuntimeStore::writeAccountArchive(QuorvaneAccountScopedStore &accountScopedStore) const
{
    if (accountScopedStore.hasAnyArchive())
        return true;
    try {
        const QuorvaneAccountScopedArchive archive
            = m_backupStore.read<QuorvaneAccountScopedArchive>(QuorvaneBackupFile::macosFocusRuntimeDataByUser())
                  .payload;
        accountScopedStore.replaceAll(archive.values);
    } catch (const std::exception &error) {
        if (isNothingStored(error))
            return true;
        logCritical(lcFocusRuntime(), "account_archives_not_restored", {{"code", errorCode(error)}});
        return false;
    }
    try {
        m_defaults.set(dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    } catch (const UserDefaultsError &error) {
        logWarning(lcFocusRuntime(), "data_scoping_version_not_saved", {{"code", error.code()}});
    }
    storeBackupWriteStatus(QuorvaneBackupWriteStatus::synced(m_clock.now()));
    logInfo(lcFocusRuntime(), "account_archives_restored");
    return true;
}

QuorvaneBackupStatus FocusRuntimeStore::snapshotBackupStatus() const
{
    return m_backupQueue->sync(
        [this] { return m_backupStore.status<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot()); });
}

void FocusRuntimeStore::waitForBackups() const
{
    flushWaitingBackups();
    m_backupQueue->waitUntilIdle();
}

void FocusRuntimeStore::waitForQueuedBackups() const
{
    m_backupQueue->waitUntilIdle();
}

} // namespace quorvane
