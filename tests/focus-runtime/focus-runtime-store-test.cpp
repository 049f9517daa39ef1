/*
 * Exercises the store that keeps the runtime snapshot in the defaults, copies it to a backup file
 * and files the account's part in an archive per account. A load tries the current key, then the
 * older key, then the backup; a save has to succeed in the defaults before the other copies are
 * made. Background saves run on a writer thread that keeps only the newest waiting snapshot, so
 * the tests wait for it before they read. The last tests move a virtual clock to see which changes
 * reach the backup at once and which wait.
 */
#include "focus-runtime-fixture.h"

#include "account/archives/quorvane-account-scoped-store.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"
#include "ledger/backup/quorvane-backup-write-status.h"

#include <condition_variable>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Holds a session and a request on top of one control, so a test can tell a full copy from one
// without unlock state. It has no owner, which lets the save tests see whether the store adds one.
// Monitoring is off, unlike in `empty()`, so a result that fell back to an empty snapshot would
// not compare equal.
FocusRuntimeSnapshot snapshotWithUnlockState()
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = {control(controlID, {u"news.example"_s}, someTime(30, 5), Date {7.5e8})};
    snapshot.activeControlID = controlID;
    snapshot.settings.isMonitoringEnabled = false;
    snapshot.activeSession = FocusAllowedSession {.id = requestID,
        .startedAt = Date {7.6e8},
        .endsAt = Date {7.6e8 + 300},
        .controlIDs = {controlID},
        .allowedDomains = {u"news.example"_s},
        .sourceDomain = u"news.example"_s};
    snapshot.pendingUnlockRequests = {FocusAllowedSessionRequest {.id = requestID,
        .createdAt = Date {7.6e8},
        .controlID = controlID,
        .sourceControlIDs = {controlID},
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .readyAt = Date {7.6e8}}};
    return snapshot;
}

// Gives the plain stored form, as a test puts it directly into the defaults without going through
// a save.
QByteArray encoded(const FocusRuntimeSnapshot &snapshot)
{
    return QByteArray::fromStdString(dumpJson(snapshot.toJson()));
}

class FocusRuntimeStoreTest : public FocusRuntimeFixture {
protected:
    void storeData(QStringView key, const QByteArray &data)
    {
        m_defaults.set(key.toString(), DefaultsValue::data(data));
    }

    // Reads the defaults directly and does not wait for the writer thread, so a test that saves in
    // the background has to wait first, unless the missing wait is what it checks.
    [[nodiscard]] std::optional<QByteArray> dataAt(QStringView key) const { return m_defaults.data(key.toString()); }

    /// The snapshot backup file as the backup store reads it.
    [[nodiscard]] std::optional<FocusRuntimeSnapshot> backupSnapshot(const FocusRuntimeStore &store) const
    {
        // This wait also writes a usage change that is still held back, so the result cannot show
        // a delay. The cadence tests use `writtenBackup` for that. A file that is missing and one
        // that cannot be read both give no value.
        store.waitForBackups();
        try {
            return QuorvaneBackupFileStore::withRoot(backupRoot())
                .read<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot())
                .payload;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

TEST_F(FocusRuntimeStoreTest, loadPrefersCurrentKeyAndDropsOlderKey)
{
    const FocusRuntimeSnapshot stored = snapshotWithUnlockState();
    storeData(FocusRuntimeStore::snapshotKey, encoded(stored));
    // The older key holds a different, empty snapshot, so the outcome shows which key was read.
    // Once the current key has loaded, the older one is removed, and the unlock state stays
    // because this is the live data.
    storeData(FocusRuntimeStore::legacySnapshotKey, encoded(FocusRuntimeSnapshot::empty()));

    const auto store = makeStore();
    EXPECT_EQ(store->load(), FocusRuntimeStoreLoadOutcome::loaded(stored, FocusRuntimeSnapshotSource::CurrentLocal));
    EXPECT_FALSE(dataAt(FocusRuntimeStore::legacySnapshotKey));
}

TEST_F(FocusRuntimeStoreTest, loadAdoptsOlderKeyWithoutUnlockState)
{
    const FocusRuntimeSnapshot stored = snapshotWithUnlockState();
    storeData(FocusRuntimeStore::legacySnapshotKey, encoded(stored));

    const auto store = makeStore();
    const FocusRuntimeStoreLoadOutcome outcome = store->load();

    // Data from the older key is adopted without its session and requests. The adopted form is
    // what `load` returns, what lands under the current key and what the backup gets, and only
    // then is the older key gone.
    const FocusRuntimeSnapshot adopted = stored.withoutUnlockState();
    EXPECT_EQ(outcome, FocusRuntimeStoreLoadOutcome::loaded(adopted, FocusRuntimeSnapshotSource::LegacyLocal));
    EXPECT_EQ(storedSnapshot(), adopted);
    EXPECT_FALSE(dataAt(FocusRuntimeStore::legacySnapshotKey));
    EXPECT_EQ(backupSnapshot(*store), adopted);
}

TEST_F(FocusRuntimeStoreTest, loadAdoptsBackupWhenNothingIsStoredLocally)
{
    // The backup is written directly, with unlock state in it, to show that `load` strips that
    // state itself and does not count on the file being without it. The result is also stored
    // locally, so the next load finds it under the current key.
    const FocusRuntimeSnapshot stored = snapshotWithUnlockState();
    QuorvaneBackupFileStore::withRoot(backupRoot())
        .write(stored, QuorvaneBackupFile::macosFocusRuntimeSnapshot(), Date {7.6e8});

    const FocusRuntimeStoreLoadOutcome outcome = makeStore()->load();

    EXPECT_EQ(outcome,
        FocusRuntimeStoreLoadOutcome::loaded(stored.withoutUnlockState(), FocusRuntimeSnapshotSource::ICloudBackup));
    EXPECT_EQ(storedSnapshot(), stored.withoutUnlockState());
}

/// Two controls with a day of records each and a daily score, as a backup holds them.
FocusRuntimeSnapshot backedUpSnapshot()
{
    // No owner is set, and the two records belong to different controls on different days. The
    // recovery test can therefore take away one control or one day and still have something left
    // to compare.
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = {control(controlAID, {u"news.example"_s}, someTime(30, 5), Date {7.5e8}),
        control(controlBID, {u"video.example"_s}, someTime(30, 5), Date {7.5e8})};
    snapshot.settings.isMonitoringEnabled = false;
    snapshot.dayActivity.dayRecords
        = {DayRecord {.controlID = controlAID, .dayKey = u"2025-03-10"_s, .trackedSeconds = 40},
            DayRecord {.controlID = controlBID, .dayKey = u"2025-03-11"_s, .trackedSeconds = 50}};
    return snapshot;
}

// After the store took its data from the backup, as it does once a damaged store was set aside, a save that holds
// less (cleared by a sign-out, or by a launch that took itself for a new installation) never replaces the backup.
// What the user removed may go.
TEST_F(FocusRuntimeStoreTest, aBackupTheStoreRecoveredFromIsNotReplacedByLessUnlessTheUserRemovedIt)
{
    const FocusRuntimeSnapshot backedUp = backedUpSnapshot();
    // `withoutB` loses only the control and keeps its day record, while `withADayLess` loses the
    // oldest record and keeps both controls. So each kind of loss is tried separately.
    FocusRuntimeSnapshot withoutB = backedUp;
    withoutB.controls.removeLast();
    FocusRuntimeSnapshot withADayMore = backedUp;
    withADayMore.dayActivity.dayRecords.append(DayRecord {.controlID = controlAID, .dayKey = u"2025-03-12"_s});
    FocusRuntimeSnapshot withADayLess = backedUp;
    withADayLess.dayActivity.dayRecords.removeFirst();
    // What counts as less depends on what the user agreed to. After the user deleted one control,
    // a save without it may replace the backup, but an empty snapshot still may not, because it
    // also lacks the control the user kept.
    const struct {
        const char *name;
        /// The controls as the user left them, when they changed them.
        std::optional<QList<Control>> userControls;
        FocusRuntimeSnapshot saved;
        bool isWritten;
    } cases[] = {
        {"cleared", std::nullopt, FocusRuntimeSnapshot::empty(), false},
        {"control_lost", std::nullopt, withoutB, false},
        {"day_lost", std::nullopt, withADayLess, false},
        {"day_added", std::nullopt, withADayMore, true},
        {"control_deleted_by_the_user", withoutB.controls, withoutB, true},
        {"cleared_after_the_user_deleted_another", withoutB.controls, FocusRuntimeSnapshot::empty(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // With the current key gone, `load` has to fall back to the backup. The file is written
        // anew for each case, since an earlier case may have replaced it.
        m_defaults.remove(FocusRuntimeStore::snapshotKey.toString());
        QuorvaneBackupFileStore::withRoot(backupRoot())
            .write(backedUp, QuorvaneBackupFile::macosFocusRuntimeSnapshot(), Date {7.6e8});
        const auto store = makeStore();
        // The protection applies only to a store that took its data from the backup, so a load
        // from elsewhere would make the case meaningless.
        ASSERT_EQ(store->load().source(), FocusRuntimeSnapshotSource::ICloudBackup);
        if (c.userControls)
            store->acceptUserControls(*c.userControls);

        (void)store->save(c.saved);

        // The local save goes through in every case; only the copy to the backup is held back.
        EXPECT_EQ(storedSnapshot(), c.saved);
        EXPECT_EQ(backupSnapshot(*store), c.isWritten ? c.saved : backedUp);
    }

    // A store that did not start from the backup writes what it saves.
    const auto store = makeStore();
    (void)store->save(withoutB);
    // The backup still held both controls from the last case, yet this store replaces it with one
    // control, because it never called `load`.
    EXPECT_EQ(backupSnapshot(*store), withoutB);
}

TEST_F(FocusRuntimeStoreTest, loadFindsNothingWithoutContainerOrBackup)
{
    // The root function returns no path, as when there is no backup container. That has to count
    // as nothing found and not as a damaged backup, the same as a container without a file.
    const auto unavailable = std::make_shared<FailableFocusRuntimeStore>(
        m_defaults, QuorvaneBackupFileStore([] { return std::optional<QString>(); }), m_scheduler);
    EXPECT_EQ(unavailable->load(), FocusRuntimeStoreLoadOutcome::absent());
    EXPECT_EQ(makeStore()->load(), FocusRuntimeStoreLoadOutcome::absent());
    EXPECT_FALSE(dataAt(FocusRuntimeStore::snapshotKey));
}

TEST_F(FocusRuntimeStoreTest, undecodableDataIsReportedAndKept)
{
    // Valid JSON, but without the required `pacts` key, so the failure comes from decoding and not
    // from parsing.
    const QByteArray damaged = R"({"controls": []})";
    constexpr struct {
        const char *name;
        QStringView key;
        FocusRuntimeSnapshotSource source;
    } cases[] = {{"current", FocusRuntimeStore::snapshotKey, FocusRuntimeSnapshotSource::CurrentLocal},
        {"older", FocusRuntimeStore::legacySnapshotKey, FocusRuntimeSnapshotSource::LegacyLocal}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        // Both keys are cleared for each case, otherwise the damaged current key of the first case
        // would be read before the older key of the second.
        m_defaults.remove(FocusRuntimeStore::snapshotKey.toString());
        m_defaults.remove(FocusRuntimeStore::legacySnapshotKey.toString());
        storeData(entry.key, damaged);
        EXPECT_EQ(makeStore()->load(), FocusRuntimeStoreLoadOutcome::corrupt(entry.source));
        // The damaged bytes stay where they were, so they can still be set aside or examined after
        // the load has reported them.
        EXPECT_EQ(dataAt(entry.key), damaged);
    }

    m_defaults.remove(FocusRuntimeStore::legacySnapshotKey.toString());
    QDir().mkpath(backupRoot() + u"/Quorvane/macos"_s);
    // The path has to match the one the backup store uses for the snapshot. If it did not, the
    // load would report nothing found instead of a corrupt backup.
    QFile file(backupRoot() + u"/Quorvane/macos/focus-runtime-snapshot.json"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    EXPECT_EQ(makeStore()->load(), FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::ICloudBackup));
    EXPECT_FALSE(dataAt(FocusRuntimeStore::snapshotKey));
}

TEST_F(FocusRuntimeStoreTest, olderKeyStaysWhenItsAdoptionCannotBeWritten)
{
    storeData(FocusRuntimeStore::legacySnapshotKey, encoded(snapshotWithUnlockState()));
    const auto store = makeStore();
    // The adopted snapshot cannot be written under the current key, so the older key still holds
    // the only copy and must not be removed. The load reports this as corrupt data from the older
    // key instead of returning a snapshot that is not stored.
    store->failsWrites = true;
    EXPECT_EQ(store->load(), FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::LegacyLocal));
    EXPECT_TRUE(dataAt(FocusRuntimeStore::legacySnapshotKey));
}

TEST_F(FocusRuntimeStoreTest, saveOwnsSnapshotByActiveAccountAndStoresItsData)
{
    // The snapshot has no owner of its own, so the owner in the stored copy can only come from
    // this key. The three copies differ on purpose: the defaults keep the unlock state, the backup
    // leaves it out, and the account archive holds only the account data.
    m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
    const auto store = makeStore();
    const FocusRuntimeSnapshot snapshot = snapshotWithUnlockState();

    EXPECT_EQ(store->save(snapshot), FocusRuntimeSaveReport {});

    FocusRuntimeSnapshot owned = snapshot;
    owned.ownerUserID = u"user-a"_s;
    EXPECT_EQ(storedSnapshot(), owned);
    EXPECT_EQ(backupSnapshot(*store), owned.withoutUnlockState());
    QuorvaneAccountScopedStore accounts(m_defaults, FocusRuntimeStore::accountDataArchiveKey.toString());
    EXPECT_EQ(accounts.load<FocusRuntimeAccountData>(u"user-a"_s), snapshot.accountData());
    // Read after `backupSnapshot`, which waits for the backups; an earlier read could come before
    // the status is written.
    const std::optional<QByteArray> status = dataAt(FocusRuntimeStore::accountArchivesBackupStatusKey);
    ASSERT_TRUE(status);
    EXPECT_EQ(
        QuorvaneBackupWriteStatus::fromJson(parseJson(status->toStdString())).state, QuorvaneBackupWriteState::Synced);
}

TEST_F(FocusRuntimeStoreTest, saveWithoutOwnerStoresNoAccountData)
{
    const auto store = makeStore();
    // There is neither an active account nor an owner in the snapshot, so there is nobody to file
    // the data under. The save still succeeds and reports no failure.
    EXPECT_EQ(store->save(snapshotWithUnlockState()), FocusRuntimeSaveReport {});
    ASSERT_TRUE(storedSnapshot());
    EXPECT_FALSE(storedSnapshot()->ownerUserID);
    EXPECT_FALSE(
        QuorvaneAccountScopedStore(m_defaults, FocusRuntimeStore::accountDataArchiveKey.toString()).hasAnyArchive());
}

TEST_F(FocusRuntimeStoreTest, unconfirmedSaveHandsNothingOn)
{
    const auto store = makeStore();
    store->failsWrites = true;
    FocusRuntimeSnapshot snapshot = snapshotWithUnlockState();
    // With an owner set, an account copy would be due, so the empty archive shows that the failed
    // write stopped it and not a missing owner.
    snapshot.ownerUserID = u"user-a"_s;
    EXPECT_THROW((void)store->save(snapshot), FocusRuntimePersistenceError);
    EXPECT_FALSE(backupSnapshot(*store));
    EXPECT_FALSE(
        QuorvaneAccountScopedStore(m_defaults, FocusRuntimeStore::accountDataArchiveKey.toString()).hasAnyArchive());
}

TEST_F(FocusRuntimeStoreTest, failedAccountCopyIsReportedWhileTheSnapshotIsSaved)
{
    // An older combined archive that cannot be read makes every account save fail.
    storeData(FocusRuntimeStore::accountDataArchiveKey, "not an archive");
    FocusRuntimeSnapshot snapshot = snapshotWithUnlockState();
    snapshot.ownerUserID = u"user-a"_s;

    // The account copy comes after the snapshot is stored, so its failure is put in the report and
    // not thrown. A caller that looked only for exceptions would miss it. The owner given in the
    // snapshot is kept, since no active account is set.
    const FocusRuntimeSaveReport report = makeStore()->save(snapshot);

    EXPECT_TRUE(report.accountDataFailure);
    EXPECT_EQ(storedSnapshot(), snapshot);
}

/// The snapshot with the number on its one day record, to tell saves apart.
FocusRuntimeSnapshot numbered(qint64 number)
{
    // The day record is the only one in the list, so `constLast().trackedSeconds` gives the number
    // back wherever a test has to identify a save.
    FocusRuntimeSnapshot snapshot = snapshotWithUnlockState();
    snapshot.dayActivity.dayRecords
        = {DayRecord {.controlID = controlID, .dayKey = u"2025-03-12"_s, .trackedSeconds = number}};
    return snapshot;
}

/// A store whose first snapshot write waits until the test lets it go, so that saves pile up behind it.
class HeldFocusRuntimeStore final : public FocusRuntimeStore {
public:
    using FocusRuntimeStore::FocusRuntimeStore;

    // Notes the number before writing, so `written` lists writes that were started, not ones that
    // finished. Waiting on the condition gives up the lock, which lets `release` get in. Once
    // released the flag stays set, so later writes pass straight through. The base class does the
    // real write after the lock is dropped.
    void writeSnapshot(const FocusRuntimeSnapshot &snapshot) const override
    {
        {
            std::unique_lock lock(m_lock);
            written.append(snapshot.dayActivity.dayRecords.constLast().trackedSeconds);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_isReleased; });
        }
        FocusRuntimeStore::writeSnapshot(snapshot);
    }

    void waitUntilWriting() const
    {
        // The predicate also covers a writer that got there first; without it, a notification sent
        // before this wait would be lost and the test would hang.
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return !written.isEmpty(); });
    }

    void release() const
    {
        const std::lock_guard lock(m_lock);
        m_isReleased = true;
        m_changed.notify_all();
    }

    // Filled by the writer thread under the lock. The test reads it without the lock, which is
    // allowed only after `waitForSaves`, when nothing writes any more.
    mutable QList<qint64> written;

private:
    // These members end before the base class does, so a test has to release the store and wait
    // for its saves before the object goes out of scope.
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable bool m_isReleased = false;
};

/// The outcomes a background save reported, by the number of its snapshot; safe to fill from the writer thread.
struct ReportedOutcomes {
    // The function keeps a pointer to this object, so the object has to outlive the saves that
    // report to it. A success is noted as an empty string, which keeps `numbers` and `failures` in
    // step: the same index belongs to the same save.
    std::function<void(const FocusRuntimeBackgroundSaveOutcome &)> recorder(qint64 number)
    {
        return [this, number](const FocusRuntimeBackgroundSaveOutcome &outcome) {
            const std::lock_guard lock(m_lock);
            numbers.append(number);
            failures.append(outcome.failure.value_or(QString {}));
        };
    }
    std::mutex m_lock;
    QList<qint64> numbers;
    QList<QString> failures;
};

TEST_F(FocusRuntimeStoreTest, backgroundSavesHandedOverDuringAWriteBecomeOneWrite)
{
    m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
    HeldFocusRuntimeStore store(m_defaults, QuorvaneBackupFileStore::withRoot(backupRoot()), m_scheduler);
    ReportedOutcomes outcomes;
    store.saveInBackground(numbered(1), outcomes.recorder(1));
    // Without this wait, the second save could replace the first before the writer had taken it,
    // and the expected 1 might never be written.
    store.waitUntilWriting();
    for (qint64 number = 2; number <= 10; ++number)
        store.saveInBackground(numbered(number), outcomes.recorder(number));
    store.release();
    store.waitForSaves();

    // Save 1 was already being written, and 2 to 9 were each replaced by the next one while it was
    // held. Only 1 and 10 are written, and only they report an outcome, so a caller cannot count
    // on hearing back from a save that was replaced.
    EXPECT_EQ(store.written, (QList<qint64> {1, 10}));
    EXPECT_EQ(outcomes.numbers, (QList<qint64> {1, 10}));
    EXPECT_EQ(outcomes.failures, (QList<QString> {QString {}, QString {}}));
    FocusRuntimeSnapshot owned = numbered(10);
    owned.ownerUserID = u"user-a"_s;
    EXPECT_EQ(FocusRuntimeSnapshot::fromJson(
                  parseJson(dataAt(FocusRuntimeStore::snapshotKey).value_or(QByteArray {}).toStdString())),
        owned);
    EXPECT_EQ(store.layout().accountDataStore().load<FocusRuntimeAccountData>(u"user-a"_s), owned.accountData());
}

TEST_F(FocusRuntimeStoreTest, aSaveOrTheStoresEndWaitsForTheBackgroundSavesBeforeIt)
{
    // Returns 0 when nothing is stored, a number that no save in this test uses.
    const auto stored = [this] {
        const std::optional<QByteArray> data = dataAt(FocusRuntimeStore::snapshotKey);
        return data ? FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()))
                          .dayActivity.dayRecords.constLast()
                          .trackedSeconds
                    : qint64 {0};
    };
    // Declared outside the block, so it is still there when the store goes and the last background
    // save reports to it.
    ReportedOutcomes outcomes;
    {
        const auto store = makeStore();
        store->saveInBackground(numbered(1), outcomes.recorder(1));
        // Read straight from the defaults, without waiting for the writer: the last save wins.
        (void)store->save(numbered(2));
        // If the direct save did not wait for the background save before it, the older snapshot 1
        // could land after it and win.
        EXPECT_EQ(stored(), 2);
        store->saveInBackground(numbered(3), outcomes.recorder(3));
    }
    // Nothing waited for save 3 explicitly; leaving the block destroyed the store, which has to
    // finish the save first.
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(outcomes.numbers.constLast(), 3);

    const auto failing = makeStore();
    failing->failsWrites = true;
    failing->saveInBackground(numbered(4), outcomes.recorder(4));
    failing->waitForSaves();
    EXPECT_EQ(outcomes.numbers.constLast(), 4);
    // A background save has no caller to throw to, so the same error reaches the callback as its
    // message. The defaults keep snapshot 3, as a failed write must not disturb what was stored
    // before.
    EXPECT_EQ(outcomes.failures.constLast(),
        FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::SaveNotConfirmed).message());
    EXPECT_EQ(stored(), 3);
}

TEST_F(FocusRuntimeStoreTest, backgroundSaveOfPagedRecordsStoresWhatASaveOfTheWholeListStores)
{
    m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
    FocusRuntimeSnapshot snapshot = snapshotWithUnlockState();
    // Two full pages and one record more, so the list does not end on a page boundary. The day is
    // padded to three digits, giving keys such as 2024-007; they only need to be distinct here,
    // not real dates.
    for (qint64 day = 1; day <= 2 * FocusRuntimeDayRecordPages::pageSize + 1; ++day)
        snapshot.dayActivity.dayRecords.append(DayRecord {.controlID = controlID,
            .dayKey = u"2024-%1"_s.arg(day, 3, 10, QChar(u'0')),
            .trackedSeconds = day,
            .siteTrackedSeconds = {{u"news.example"_s, day}}});
    FocusRuntimeDayRecordPages pages(snapshot.dayActivity.dayRecords);
    FocusRuntimeSnapshot withoutRecords = snapshot;
    // The pages give the records; a list left in the snapshot is not read.
    withoutRecords.dayActivity.dayRecords = {DayRecord {.controlID = secondID, .dayKey = u"1999-01-01"_s}};

    const auto store = makeStore();
    ReportedOutcomes outcomes;
    store->saveInBackground(withoutRecords, pages, outcomes.recorder(1));
    // Changes one record in the first page and then adds one at the end, telling the pages the
    // index each time. The pages have to be updated after each change to the list, or the second
    // save would store old records. The first save may still be running meanwhile, so only the
    // state after the second is compared.
    snapshot.dayActivity.dayRecords[3].trackedSeconds = 100;
    pages.update(snapshot.dayActivity.dayRecords, 3);
    snapshot.dayActivity.dayRecords.append(
        DayRecord {.controlID = secondID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 1});
    pages.update(snapshot.dayActivity.dayRecords, snapshot.dayActivity.dayRecords.size() - 1);
    store->saveInBackground(withoutRecords, pages, outcomes.recorder(2));
    store->waitForSaves();
    // Taken before the direct save below overwrites the same key. The raw bytes are compared, so
    // the two ways of saving have to agree on member order and padding as well, not only on
    // values.
    const std::optional<QByteArray> fromPages = dataAt(FocusRuntimeStore::snapshotKey);
    const std::optional<FocusRuntimeAccountData> accountFromPages
        = store->layout().accountDataStore().load<FocusRuntimeAccountData>(u"user-a"_s);

    (void)makeStore()->save(snapshot);
    EXPECT_EQ(fromPages, dataAt(FocusRuntimeStore::snapshotKey));
    EXPECT_EQ(accountFromPages, store->layout().accountDataStore().load<FocusRuntimeAccountData>(u"user-a"_s));
    EXPECT_EQ(outcomes.failures.constLast(), QString {});
    snapshot.ownerUserID = u"user-a"_s;
    EXPECT_EQ(backupSnapshot(*store), snapshot.withoutUnlockState());
}

// SQLite rewrites a value of the same length in place, only the pages that differ, and writes any other value out
// whole: saves that count today's usage keep both stored values' lengths, over a history stored by an earlier
// version without slack, and every value reads back as saved.
TEST_F(FocusRuntimeStoreTest, savesOfTodaysUsageKeepTheStoredLengths)
{
    m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
    FocusRuntimeSnapshot snapshot = snapshotWithUnlockState().withoutUnlockState();
    // Adds 365 records from 2024-01-02 to 2024-12-31. The last one is the record that the loop
    // below treats as today, and it starts at 365 tracked seconds.
    for (qint64 day = 1; day <= 365; ++day)
        snapshot.dayActivity.dayRecords.append(DayRecord {.controlID = controlID,
            .dayKey = QDate(2024, 1, 1).addDays(day).toString(Qt::ISODate),
            .trackedSeconds = day,
            .siteTrackedSeconds = {{u"news.example"_s, day}},
            .hourlyTrackedSeconds = {{9, day}}});
    // Stored through `encoded` and not through a save, so the value has no room to grow yet.
    storeData(FocusRuntimeStore::snapshotKey, encoded(snapshot));
    const auto store = makeStore();
    ASSERT_EQ(store->load(), FocusRuntimeStoreLoadOutcome::loaded(snapshot, FocusRuntimeSnapshotSource::CurrentLocal));
    const auto storedLengths = [&] {
        return std::pair {dataAt(FocusRuntimeStore::snapshotKey).value_or(QByteArray {}).size(),
            store->layout().accountDataStore().loadData(u"user-a"_s).value_or(QByteArray {}).size()};
    };

    (void)store->save(snapshot);
    // Measured only after the first save, which may still change the length of the value put in
    // above. From here on it has to stay the same.
    const auto lengths = storedLengths();
    for (qint64 second = 1; second <= 3; ++second) {
        DayRecord &today = snapshot.dayActivity.dayRecords.last();
        // Makes the text of the record longer in three ways: 365 grows to 3650, 36500 and 365000,
        // and each round adds an hour (10, 11, 12) and a site. The stored lengths may stay the
        // same only because the spare room takes up the difference.
        today.trackedSeconds *= 10;
        today.hourlyTrackedSeconds.insert(9 + second, second);
        today.siteTrackedSeconds.insert(u"more%1.example"_s.arg(second), second);
        (void)store->save(snapshot);
        EXPECT_EQ(storedLengths(), lengths);
    }
    FocusRuntimeSnapshot owned = snapshot;
    owned.ownerUserID = u"user-a"_s;
    EXPECT_EQ(storedSnapshot(), owned);
    EXPECT_EQ(store->layout().accountDataStore().load<FocusRuntimeAccountData>(u"user-a"_s), owned.accountData());
}

TEST_F(FocusRuntimeStoreTest, accountArchivesAreRestoredOnlyWhenNoneAreStored)
{
    const auto store = makeStore();
    QuorvaneAccountScopedStore accounts(m_defaults, FocusRuntimeStore::accountDataArchiveKey.toString());
    // Nothing is stored and there is no backup, which counts as success and leaves the archive
    // empty.
    EXPECT_TRUE(store->writeAccountArchive(accounts));
    EXPECT_FALSE(accounts.hasAnyArchive());

    const QByteArray data = QByteArray::fromStdString(dumpJson(FocusRuntimeAccountData::empty().toJson()));
    QuorvaneBackupFileStore::withRoot(backupRoot())
        .write(QuorvaneAccountScopedArchive {.values = {{u"user-b"_s, data}}},
            QuorvaneBackupFile::macosFocusRuntimeDataByUser(), Date {7.6e8});
    EXPECT_TRUE(store->writeAccountArchive(accounts));
    EXPECT_EQ(accounts.archives(), (QMap<QString, QByteArray> {{u"user-b"_s, data}}));
    EXPECT_EQ(m_defaults.integer(FocusRuntimeStore::dataScopingVersionKey.toString()), 3);

    // The version was set to 3 together with the restore. It is removed so that the last check can
    // tell whether the next call sets it again: with an archive already stored, the backup is
    // ignored and the version is left alone.
    m_defaults.remove(FocusRuntimeStore::dataScopingVersionKey.toString());
    accounts.replaceAll({{u"user-c"_s, data}});
    EXPECT_TRUE(store->writeAccountArchive(accounts));
    EXPECT_EQ(accounts.archives().keys(), QList<QString> {u"user-c"_s});
    EXPECT_FALSE(m_defaults.integer(FocusRuntimeStore::dataScopingVersionKey.toString()));
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

using namespace testing_support;

/// A signed-in user's history: `controls` controls with a record on each of `days` days up to today, 2025-03-30.
FocusRuntimeSnapshot historyOf(int controls, int days)
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    // The first control has the fixed `controlID` and the others get ids derived from it and their
    // index, so calls with the same arguments return equal histories.
    for (int index = 0; index < controls; ++index)
        snapshot.controls.append(
            control(index == 0 ? controlID : QUuid::createUuidV5(controlID, QString::number(index)),
                {u"site%1.example"_s.arg(index)}, someTime(30, 5), Date {7.5e8}));
    // Runs from the oldest day to today, so the records of today are the last ones in the list,
    // one for each control. `addUsage` and the cases that change the first or last record depend
    // on this order.
    for (int day = days - 1; day >= 0; --day) {
        for (const Control &each : std::as_const(snapshot.controls))
            snapshot.dayActivity.dayRecords.append(DayRecord {.controlID = each.id,
                .dayKey = QDate(2025, 3, 30).addDays(-day).toString(Qt::ISODate),
                .trackedSeconds = 600,
                .siteTrackedSeconds = {{each.sites.first().domain, 600}},
                .hourlyTrackedSeconds = {{9, 300}, {10, 300}}});
    }
    snapshot.ownerUserID = u"user-a"_s;
    return snapshot;
}

/// Half a minute more on today's first record, as a usage save brings.
void addUsage(FocusRuntimeSnapshot &snapshot)
{
    // Counts back by the number of controls to reach today's first record: with 6 controls and 365
    // days there are 2190 records, and the index is 2184. This holds only while every control has
    // a record for today.
    DayRecord &today
        = snapshot.dayActivity.dayRecords[snapshot.dayActivity.dayRecords.size() - snapshot.controls.size()];
    today.trackedSeconds += 30;
    // Hour 11 is not in the history, so the first call creates it at 0 before adding 30, and the
    // hours still add up to the tracked seconds.
    today.hourlyTrackedSeconds[11] += 30;
}

class FocusRuntimeBackupCadenceTest : public FocusRuntimeStoreTest {
protected:
    FocusRuntimeBackupCadenceTest()
    {
        // The same user that `historyOf` names as owner, so a saved snapshot comes back from the
        // backup equal to the one passed in.
        m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
    }

    /// The snapshot backup file as it is after the writes queued so far; it writes nothing that waits.
    [[nodiscard]] std::optional<FocusRuntimeSnapshot> writtenBackup(const FocusRuntimeStore &store) const
    {
        store.waitForQueuedBackups();
        return backupFile();
    }

    // Reads the file as it is, without waiting, so it also works once the store is gone.
    [[nodiscard]] std::optional<FocusRuntimeSnapshot> backupFile() const
    {
        try {
            return QuorvaneBackupFileStore::withRoot(backupRoot())
                .read<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot())
                .payload;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    /// Whether the per-account data backup holds what the defaults hold for every account.
    [[nodiscard]] bool isAccountBackupCurrent()
    {
        try {
            return QuorvaneBackupFileStore::withRoot(backupRoot())
                       .read<QuorvaneAccountScopedArchive>(QuorvaneBackupFile::macosFocusRuntimeDataByUser())
                       .payload.values
                == QuorvaneAccountScopedStore(m_defaults, FocusRuntimeStore::accountDataArchiveKey.toString())
                       .archives();
        } catch (const std::exception &) {
            return false;
        }
    }
};

TEST(FocusRuntimeBackupCadenceRule, usageWaitsLongerAsTheFileGrowsAndKeepsItsBytesPerHourWithinTheBudget)
{
    // Copies are at least 300 seconds apart however small the file is. A file of a twelfth of the
    // hourly budget just fits that, since 300 seconds are a twelfth of an hour. At 8 MiB the
    // spacing is four hours, which comes to 2 MiB an hour.
    constexpr struct {
        const char *name;
        std::int64_t bytes;
        TimeInterval spacing;
    } cases[] = {{"empty", 0, 300}, {"one day", 60 * 1024, 300},
        {"budget of five minutes", FocusRuntimeBackupCadence::usageBytesPerHour / 12, 300},
        {"a year", 8 * 1024 * 1024, 4 * 3600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusRuntimeBackupCadence::usageSpacing(c.bytes), c.spacing);
        // Bytes times 3600 divided by the spacing is what repeated copies write in an hour. At 60
        // KiB every 300 seconds that is twelve copies, or 720 KiB.
        EXPECT_LE(static_cast<double>(c.bytes) * 3600 / FocusRuntimeBackupCadence::usageSpacing(c.bytes),
            static_cast<double>(FocusRuntimeBackupCadence::usageBytesPerHour));
    }
}

// Each case saves a signed-in history (the first save is copied at once), lets virtual time pass, saves one change
// and reads both backup files after the writes queued so far, without flushing what waits.
TEST_F(FocusRuntimeBackupCadenceTest, lastingChangesAreCopiedAtOnceAndUsageWaitsForItsTime)
{
    // Usage means more time on today's records, and it waits; changes to controls, settings,
    // earlier days, unlock counts or scores do not. Exactly 300 seconds is already enough for the
    // small history. The one with six controls has 2190 records, so ten minutes is too soon for it
    // and two hours is enough. A new record waits when today already has one, but the first record
    // of a new day is copied at once.
    const struct {
        const char *name;
        int controls;
        int days;
        TimeInterval later;
        std::function<void(FocusRuntimeSnapshot &)> change;
        bool isCopiedAtOnce;
        /// Records of today left out of the history, the last control's first.
        int missingToday = 0;
    } cases[] = {
        {"usage a minute after the last copy", 1, 2, 60, addUsage, false},
        {"usage five minutes after it", 1, 2, 300, addUsage, true},
        {"usage ten minutes after it at a year of six controls", 6, 365, 600, addUsage, false},
        {"usage two hours after it at a year of six controls", 6, 365, 7200, addUsage, true},
        {"a first second of another control today", 2, 2, 60,
            [](FocusRuntimeSnapshot &s) {
                s.dayActivity.dayRecords.append(
                    DayRecord {.controlID = s.controls.last().id, .dayKey = u"2025-03-30"_s, .trackedSeconds = 1});
            },
            false, 1},
        {"a control added", 1, 2, 1,
            [](FocusRuntimeSnapshot &s) {
                s.controls.append(control(controlBID, {u"more.example"_s}, someTime(30, 5), Date {7.6e8}));
            },
            true},
        {"a setting changed", 1, 2, 1, [](FocusRuntimeSnapshot &s) { s.settings.isMonitoringEnabled = false; }, true},
        {"the first record of a new day", 1, 2, 1,
            [](FocusRuntimeSnapshot &s) {
                s.dayActivity.dayRecords.append(
                    DayRecord {.controlID = controlID, .dayKey = u"2025-03-31"_s, .trackedSeconds = 1});
            },
            true},
        {"an earlier day's record changed", 1, 2, 1,
            [](FocusRuntimeSnapshot &s) { s.dayActivity.dayRecords.first().trackedSeconds += 30; }, true},
        {"an unlock counted today", 1, 2, 1,
            [](FocusRuntimeSnapshot &s) { ++s.dayActivity.dayRecords.last().grantedSessionCount; }, true},
        {"a daily score resolved", 1, 2, 1,
            [](FocusRuntimeSnapshot &s) { s.dayActivity.dailyScoreIneligibleDayKeys.append(u"2025-03-29"_s); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FocusRuntimeSnapshot before = historyOf(c.controls, c.days);
        // Drops today's last records where a case asks for it. With two controls and two days, 4
        // records become 3, and the change can then add the second control's first record of
        // today.
        before.dayActivity.dayRecords.resize(before.dayActivity.dayRecords.size() - c.missingToday);
        auto store = makeStore();
        (void)store->save(before);
        // Proves the starting point: both backups are current, and the time of this copy is what
        // `later` is counted from.
        ASSERT_EQ(writtenBackup(*store), before);
        ASSERT_TRUE(isAccountBackupCurrent());

        m_scheduler.advance(c.later);
        FocusRuntimeSnapshot after = before;
        c.change(after);
        (void)store->save(after);
        // `writtenBackup` comes first because it waits for queued writes, which the check of the
        // account backup does not do. Both backups have to follow the same timing.
        EXPECT_EQ(writtenBackup(*store), c.isCopiedAtOnce ? after : before);
        EXPECT_EQ(isAccountBackupCurrent(), c.isCopiedAtOnce);

        // Whatever waits is written when the store goes, as when the app quits.
        store.reset();
        EXPECT_EQ(backupFile(), after);
        EXPECT_TRUE(isAccountBackupCurrent());
    }
}

// A usage change that waits is written at sign-out, when the backups are waited for (the runtime does so when the app
// quits), or with the first save after its time, even one that changes nothing a backup holds.
TEST_F(FocusRuntimeBackupCadenceTest, waitingUsageIsWrittenAtSignOutQuitOrTheFirstSaveAfterItsTime)
{
    const struct {
        const char *name;
        std::function<void(FocusRuntimeStore &, FocusRuntimeSnapshot &)> then;
    } cases[] = {
        {"sign-out", [](FocusRuntimeStore &store, FocusRuntimeSnapshot &) { store.releaseActiveAccount(); }},
        {"quit", [](FocusRuntimeStore &store, FocusRuntimeSnapshot &) { store.waitForBackups(); }},
        {"a save of unlock state after its time",
            [this](FocusRuntimeStore &store, FocusRuntimeSnapshot &snapshot) {
                m_scheduler.advance(300);
                // Takes controls, settings, records and owner from the saved snapshot, so only the
                // session and the request are new. The backup leaves those out, so the file has to
                // equal `snapshot` once the waiting usage is written. The clock is by then 360
                // seconds past the last copy, beyond the 300 a small file waits.
                FocusRuntimeSnapshot withRequest = snapshotWithUnlockState();
                withRequest.controls = snapshot.controls;
                withRequest.activeControlID = snapshot.activeControlID;
                withRequest.settings = snapshot.settings;
                withRequest.dayActivity.dayRecords = snapshot.dayActivity.dayRecords;
                withRequest.ownerUserID = snapshot.ownerUserID;
                (void)store.save(withRequest);
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the sign-out case releases the active account.
        m_defaults.set(FocusRuntimeStore::activeAccountIDKey.toString(), DefaultsValue::string(u"user-a"_s));
        const auto store = makeStore();
        FocusRuntimeSnapshot snapshot = historyOf(1, 2);
        (void)store->save(snapshot);
        ASSERT_EQ(writtenBackup(*store), snapshot);
        m_scheduler.advance(60);
        addUsage(snapshot);
        (void)store->save(snapshot);
        // Makes sure the usage change really is waiting. If it had been copied already, the step
        // that follows would prove nothing.
        ASSERT_NE(writtenBackup(*store), snapshot);
        ASSERT_FALSE(isAccountBackupCurrent());

        c.then(*store, snapshot);
        EXPECT_EQ(writtenBackup(*store), snapshot);
        EXPECT_TRUE(isAccountBackupCurrent());
    }
}

} // namespace
} // namespace quorvane
