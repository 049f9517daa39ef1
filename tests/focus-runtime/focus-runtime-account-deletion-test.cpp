/*
 * Purges deleted accounts and checks what remains in the snapshot, the marker, the switch record,
 * the per-account maps and the cloud backups. Local entries go at once, while a tombstone, a hash
 * of the account id, stays until the backups have been dealt with too; `applyPendingDeletions`
 * tries that again. The snapshot is either kept whole or cleared of account data, depending on
 * whose it is. Most tests plant their state directly in the defaults and backup files and then
 * call the store; the last one goes through a live runtime.
 */
#include "account-switch-fixture.h"

#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// This account gets no record on this computer: it occurs as an entry in a backup, as a party to a
// switch, or as an account that loads empty.
const QString userC = u"user-c"_s;

// Every id other than `userA` gets B's control id, while the domain is built from the id itself.
// Equal ids give equal data, so tests can compare stored records with a new call.
FocusRuntimeAccountData dataOf(const QString &userID)
{
    const QUuid id = userID == userA ? controlAID : controlBID;
    return FocusRuntimeAccountData {.controls = {control(id, {userID + u".example"_s}, someTime(30, 5), Date {7.5e8})},
        .activeControlID = id,
        .dayActivity = {.dayRecords = {DayRecord {.controlID = id, .dayKey = u"2024-05-01"_s, .trackedSeconds = 40}}}};
}

// Without an owner the snapshot still carries A's data, so the ownerless cases have something to
// lose. The changed setting is not account data and has to survive a clearing. `owner` is read
// before it is moved from at the end.
FocusRuntimeSnapshot snapshotOwnedBy(std::optional<QString> owner)
{
    FocusRuntimeSnapshot base = FocusRuntimeSnapshot::empty();
    base.settings.isMonitoringEnabled = false;
    FocusRuntimeSnapshot snapshot = dataOf(owner.value_or(userA)).snapshot(base);
    snapshot.ownerUserID = std::move(owner);
    return snapshot;
}

class AccountDeletion : public AccountSwitchFixture {
protected:
    /// A and B each have a record in all three per-account maps; the installation's data is claimed.
    void storeBothAccounts()
    {
        m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
        for (const QString &account : {userA, userB}) {
            storeRecord(FocusRuntimeAccountDataLayout::accountDataArchiveKey, account, dataOf(account));
            storeRecord(FocusRuntimeAccountDataLayout::olderAccountDataArchiveKey, account, dataOf(account));
            keys().legacyActivityStore().save(FocusRuntimeLegacyAccountActivity {}, account, false);
        }
    }

    // One entry in a single map is enough for true. The snapshot and the backups are not looked at
    // and need their own checks.
    [[nodiscard]] bool isStoredAnywhere(const QString &accountID)
    {
        return keys().accountDataStore().archives().contains(accountID)
            || keys().olderAccountDataStore().archives().contains(accountID)
            || keys().legacyActivityStore().archives().contains(accountID);
    }

    [[nodiscard]] bool hasPendingDeletions() { return keys().deletionTombstones().hasTombstones(); }

    [[nodiscard]] std::optional<FocusRuntimeSnapshot> snapshotBackup() const
    {
        // A missing and an unreadable backup both give no value, so a comparison with a snapshot
        // fails as an ordinary expectation.
        try {
            return backupFiles().read<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot()).payload;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

TEST_F(AccountDeletion, purgingTheOwnerClearsTheSnapshotAndEveryCopyOfItsData)
{
    storeBothAccounts();
    storeSnapshot(snapshotOwnedBy(userA));
    keys().setActiveAccountID(userA);

    // The id is passed with blanks around it, and the checks below show that it is trimmed before
    // use.
    const FocusRuntimeSnapshot result = makeInterruptibleStore()->purgeAccountData(u" user-a\n"_s);

    EXPECT_TRUE(result.controls.isEmpty());
    EXPECT_TRUE(result.dayActivity.dayRecords.isEmpty());
    EXPECT_FALSE(result.ownerUserID);
    // Clearing removes account data only; the installation's setting stays as it was stored.
    EXPECT_FALSE(result.settings.isMonitoringEnabled);
    EXPECT_EQ(storedSnapshot(), result);
    EXPECT_EQ(snapshotBackup(), result);
    EXPECT_FALSE(keys().activeAccountID());
    EXPECT_FALSE(isStoredAnywhere(userA));
    EXPECT_EQ(storedRecord(userB), dataOf(userB));
    // The backups could be reached, so the deletion finished within the purge and left no
    // tombstone.
    EXPECT_FALSE(hasPendingDeletions());
}

TEST_F(AccountDeletion, whoseSnapshotSurvivesAPurge)
{
    struct Case {
        const char *name;
        std::optional<QString> owner;
        std::optional<QString> marker;
        std::int64_t scopingVersion;
        /// The switch record's previous and next account.
        std::optional<std::pair<std::optional<QString>, QString>> pendingSwitch;
        // Stands for the snapshot, the marker and the switch record together: they are all left
        // alone or all cleared. The maps lose A's entries either way.
        bool isKept;
    };
    // An owner, or a marker where there is no owner, naming another account keeps the snapshot. A
    // switch record naming the deleted account on either side overrules that. Data with neither
    // owner nor marker is kept at version 3 and cleared at version 2.
    const Case cases[] = {
        {"another account's", userB, userB, 3, std::nullopt, true},
        {"another account's by its marker", std::nullopt, userB, 3, std::nullopt, true},
        {"another account's while a switch leaves the deleted one", userB, userB, 3, std::pair {userA, userB}, false},
        {"another account's while a switch enters the deleted one", userB, userB, 3,
            std::pair {std::optional<QString>(), userA}, false},
        {"another account's while a switch between others runs", userB, userB, 3, std::pair {userB, userC}, true},
        {"nobody's, claimed", std::nullopt, std::nullopt, 3, std::nullopt, true},
        {"nobody's, not yet claimed", std::nullopt, std::nullopt, 2, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the marker and switch record of the previous case, which would otherwise decide
        // the next one.
        for (const QString &key : m_defaults.keys())
            m_defaults.remove(key);
        storeBothAccounts();
        // Must follow `storeBothAccounts`, which sets version 3.
        m_defaults.set(
            FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(c.scopingVersion));
        const FocusRuntimeSnapshot stored = snapshotOwnedBy(c.owner);
        storeSnapshot(stored);
        if (c.marker)
            keys().setActiveAccountID(*c.marker);
        if (c.pendingSwitch)
            keys().writePendingAccountSwitch(
                FocusRuntimePendingAccountSwitch {.previousAccountID = c.pendingSwitch->first,
                    .previousSnapshot = stored,
                    .nextAccountID = c.pendingSwitch->second,
                    .nextSnapshot = stored});

        const FocusRuntimeSnapshot result = makeInterruptibleStore()->purgeAccountData(userA);

        EXPECT_EQ(result, c.isKept ? stored : clearedOfAccountData(stored));
        EXPECT_EQ(storedSnapshot(), result);
        EXPECT_EQ(keys().activeAccountID(), c.isKept ? c.marker : std::optional<QString>());
        // Of the three cases with a switch record, only the one between B and C still has it
        // afterwards.
        EXPECT_EQ(keys().hasPendingAccountSwitch(), c.pendingSwitch && c.isKept);
        EXPECT_FALSE(isStoredAnywhere(userA));
        EXPECT_EQ(storedRecord(userB), dataOf(userB));
    }
}

TEST_F(AccountDeletion, backupsAreFilteredAndNeverReplacedByThisComputersMap)
{
    storeBothAccounts();
    storeSnapshot(snapshotOwnedBy(userB));
    keys().setActiveAccountID(userB);
    // C's record reached the backup from another computer and never this computer's map.
    const QByteArray someRecord = "{}";
    for (const QuorvaneBackupFile *file :
        {&QuorvaneBackupFile::macosFocusRuntimeDataByUser(), &QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser()})
        writeBackupArchive(*file, {{userA, someRecord}, {userB, someRecord}, {userC, someRecord}});

    (void)makeInterruptibleStore()->purgeAccountData(userA);

    // C is still listed although this computer's map holds just A and B. Writing that map over the
    // backup would have lost C's entry.
    EXPECT_EQ(backupAccounts(QuorvaneBackupFile::macosFocusRuntimeDataByUser()), (QStringList {userB, userC}));
    EXPECT_EQ(backupAccounts(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser()), (QStringList {userB, userC}));
    EXPECT_FALSE(hasPendingDeletions());
}

TEST_F(AccountDeletion, aCorruptCombinedMapIsKeptWithOtherAccountsAndTheDeletionStaysPending)
{
    storeBothAccounts();
    // A's entry cannot be taken out of a map that does not decode, and discarding the map could
    // cost other accounts their data.
    m_defaults.set(FocusRuntimeAccountDataLayout::accountDataArchiveKey.toString(), DefaultsValue::data("not json"));
    storeSnapshot(snapshotOwnedBy(userB));
    keys().setActiveAccountID(userB);

    const FocusRuntimeSnapshot result = makeInterruptibleStore()->purgeAccountData(userA);

    EXPECT_EQ(result, snapshotOwnedBy(userB));
    EXPECT_EQ(m_defaults.data(FocusRuntimeAccountDataLayout::accountDataArchiveKey.toString()), "not json");
    // Each account also has a key of its own beside the combined map. A's can be removed and B's
    // kept even though the map is unreadable.
    EXPECT_TRUE(m_defaults.contains(keys().accountDataStore().scopedKey(userB)));
    EXPECT_FALSE(m_defaults.contains(keys().accountDataStore().scopedKey(userA)));
    EXPECT_EQ(keys().olderAccountDataStore().archives().keys(), QStringList {userB});
    // The unreadable map may still contain A's data, so the deletion is not counted as done.
    EXPECT_TRUE(hasPendingDeletions());
}

TEST_F(AccountDeletion, tombstonesStayUntilEveryBackupIsClean)
{
    storeBothAccounts();
    storeSnapshot(snapshotOwnedBy(userB));
    keys().setActiveAccountID(userB);

    // No cloud container: the local data goes, the deletion stays pending, and purging again records it once.
    const auto offline = makeInterruptibleStore(unavailableBackups());
    (void)offline->purgeAccountData(userA);
    (void)offline->purgeAccountData(userA);
    EXPECT_FALSE(isStoredAnywhere(userA));
    // One entry after two purges: recording the same account again adds nothing. The list holds
    // the hash, not the id.
    EXPECT_EQ(m_defaults.stringArray(FocusRuntimeAccountDataLayout::pendingDeletionHashesKey.toString()),
        QStringList {QuorvaneAccountDeletionTombstoneStore::tombstoneHash(userA)});
    EXPECT_FALSE(offline->applyPendingDeletions());

    // A backup file that cannot be read keeps it pending and stays as it is.
    QDir().mkpath(backupRoot() + u"/Quorvane/macos"_s);
    // This is the backup of the combined map, which the filter has to read before it can drop A's
    // entry.
    QFile damaged(backupRoot() + u"/Quorvane/macos/focus-runtime-data-by-user.json"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{");
    damaged.close();
    const auto online = makeInterruptibleStore();
    // Writing a new file over the damaged one would lose whatever other accounts had in it, so the
    // attempt reports false and changes nothing there.
    EXPECT_FALSE(online->applyPendingDeletions());
    EXPECT_TRUE(hasPendingDeletions());
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), "{");
    damaged.close();

    // Once the files are readable, every deleted account's entries are dropped and all others written back.
    ASSERT_TRUE(damaged.remove());
    // B's value differs from its local record, so getting it back unchanged shows that it came
    // from the backup and not from this computer's map.
    writeBackupArchive(QuorvaneBackupFile::macosFocusRuntimeDataByUser(), {{userA, "{}"}, {userB, "{\"b\":1}"}});
    EXPECT_TRUE(online->applyPendingDeletions());
    EXPECT_FALSE(hasPendingDeletions());
    EXPECT_EQ(backupFiles()
                  .read<QuorvaneAccountScopedArchive>(QuorvaneBackupFile::macosFocusRuntimeDataByUser())
                  .payload.values,
        (QMap<QString, QByteArray> {{userB, "{\"b\":1}"}}));
    // The backed-up snapshot ends without account data even though B, its owner, was not deleted.
    // Its settings remain.
    EXPECT_EQ(snapshotBackup(), clearedOfAccountData(snapshotOwnedBy(userB)));
}

TEST_F(AccountDeletion, aPendingDeletionNeverEmptiesTheAccountThatIsLoaded)
{
    storeBothAccounts();
    storeSnapshot(snapshotOwnedBy(userB));
    keys().setActiveAccountID(userB);
    // Only the tombstone is recorded. No purge has run, so A's records are still stored when the
    // loads begin.
    keys().deletionTombstones().recordDeletion(userA);
    const auto offline = makeInterruptibleStore(unavailableBackups());

    // B signs in again while A's deletion could not finish: B's own data, not an emptied snapshot.
    EXPECT_EQ(offline->loadAccountData(userB), dataOf(userB));
    EXPECT_EQ(storedRecord(userB), dataOf(userB));
    // Switching to C keeps B's record whole.
    EXPECT_EQ(offline->loadAccountData(userC), FocusRuntimeAccountData::empty());
    // Leaving B writes its record from the snapshot. Had the pending deletion emptied that
    // snapshot first, B's record would now be empty.
    EXPECT_EQ(storedRecord(userB), dataOf(userB));
    EXPECT_TRUE(hasPendingDeletions());

    // A snapshot of the deleted account itself is emptied, and nothing is saved for that account from it.
    keys().accountDataStore().remove(userA);
    storeSnapshot(snapshotOwnedBy(userA));
    keys().setActiveAccountID(userA);
    EXPECT_EQ(offline->loadAccountData(userC), FocusRuntimeAccountData::empty());
    EXPECT_FALSE(storedRecord(userA));
    // The snapshot now belongs to C, and none of the deleted account's day records may have been
    // carried into it.
    EXPECT_TRUE(storedSnapshot()->dayActivity.dayRecords.isEmpty());
}

// No purge is called here: the reload alone has to bring the live runtime and the stored data into
// line with the deletion.
TEST_F(AccountDeletion, reloadingAfterADeletionFollowsTheLiveAccount)
{
    const auto store = makeInterruptibleStore();
    m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    storeRecord(FocusRuntimeAccountDataLayout::accountDataArchiveKey, userB, dataOf(userB));
    std::unique_ptr<FocusRuntime> live = makeRuntime(store);
    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    // Lets the saves scheduled by the activation run, so they cannot mix with those that the
    // reload causes.
    m_scheduler.advance(1.0);
    ASSERT_EQ(live->controls(), dataOf(userB).controls);

    // Another account's deletion leaves B's live data alone.
    live->accountActivation().reloadAccountData(userA);
    EXPECT_EQ(live->controls(), dataOf(userB).controls);
    EXPECT_EQ(live->activeActivityUserID(), userB);

    // Deleting the live account leaves the runtime signed out and empty, and this does not count
    // as an error.
    live->accountActivation().reloadAccountData(userB);
    EXPECT_TRUE(live->controls().isEmpty());
    EXPECT_TRUE(live->activity().dayRecords.isEmpty());
    EXPECT_FALSE(live->activeActivityUserID());
    EXPECT_FALSE(live->lastErrorMessage());
    // A save still due after the deletion runs now. It must store a snapshot without an owner and
    // must not bring B's record back.
    m_scheduler.advance(1.0);
    EXPECT_FALSE(storedSnapshot()->ownerUserID);
    EXPECT_FALSE(storedRecord(userB));
}

} // namespace
} // namespace quorvane
