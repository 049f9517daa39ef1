/*
 * Checks how data saved before accounts existed is handed to its owners. claimLegacyData takes the
 * old snapshot and the stored activities, works out an owner from the owner id, the older marker
 * and the day records that name its controls, and files the result as account records, under a
 * reserved id when no owner is certain. It hands back a snapshot without account data and leaves
 * scoping version 3, after which a further claim changes nothing. The tests lay out defaults and
 * backups first, run a store over them, and read both again.
 */
#include "account-switch-fixture.h"

#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const QString unclaimed = FocusRuntimeAccountDataLayout::unclaimedLegacyAccountID.toString();
// No control of the legacy snapshot has this id, so a day record with it counts as no reference to
// the snapshot's controls.
const QUuid otherID = uuid(u"cccccccc-3333-4333-8333-333333333333");

Control firstControl()
{
    return control(controlAID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8});
}

DayRecord usage(const QUuid &controlID, const QString &dayKey, qint64 seconds)
{
    return DayRecord {.controlID = controlID, .dayKey = dayKey, .trackedSeconds = seconds};
}

FocusRuntimeLegacyAccountActivity activityOf(QList<DayRecord> dayRecords)
{
    return FocusRuntimeLegacyAccountActivity {.dayActivity = {.dayRecords = std::move(dayRecords)}};
}

/// The snapshot from before accounts existed: one control, its use on one day, a friction preference.
FocusRuntimeSnapshot legacySnapshot(std::optional<QString> owner = std::nullopt)
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = {firstControl()};
    snapshot.activeControlID = controlAID;
    snapshot.dayActivity.dayRecords = {usage(controlAID, u"2024-05-02"_s, 30)};
    snapshot.frictionPreference = QuorvaneFrictionPreference {};
    // Belongs to the installation and not to an account: it must still be false in the snapshot
    // that comes back from a claim.
    snapshot.settings.isMonitoringEnabled = false;
    snapshot.ownerUserID = std::move(owner);
    return snapshot;
}

class LegacyClaim : public AccountSwitchFixture {
protected:
    void storeActivity(const QString &accountID, const FocusRuntimeLegacyAccountActivity &activity)
    {
        keys().legacyActivityStore().save(activity, accountID, false);
    }

    [[nodiscard]] QStringList claimedAccounts()
    {
        QStringList accounts = keys().accountDataStore().archives().keys();
        accounts.sort();
        return accounts;
    }

    [[nodiscard]] QList<DayRecord> dayRecordsOf(const QString &accountID)
    {
        const std::optional<FocusRuntimeAccountData> record = storedRecord(accountID);
        return record ? record->dayActivity.dayRecords : QList<DayRecord> {};
    }
};

TEST_F(LegacyClaim, runsOncePerInstallation)
{
    const auto store = makeInterruptibleStore();
    // Version 3 is what a finished claim leaves behind. With it set, a matching owner and activity
    // still change nothing, and even the active account id stays.
    m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    keys().setActiveAccountID(userA);
    storeActivity(userA, activityOf({usage(controlAID, u"2024-05-01"_s, 10)}));

    EXPECT_EQ(store->claimLegacyData(legacySnapshot(userA)), legacySnapshot(userA));
    EXPECT_TRUE(store->writes.isEmpty());
    EXPECT_TRUE(claimedAccounts().isEmpty());
    EXPECT_EQ(keys().activeAccountID(), userA);
}

TEST_F(LegacyClaim, aFreshInstallationSavesNothingAndIsClaimed)
{
    const auto store = makeInterruptibleStore();
    keys().setActiveAccountID(userA);

    // No account data means no account record, not even under the reserved id, but the claim still
    // counts as done and forgets the active account id.
    const FocusRuntimeSnapshot result = store->claimLegacyData(FocusRuntimeSnapshot::empty());

    EXPECT_EQ(result, clearedOfAccountData(FocusRuntimeSnapshot::empty()));
    EXPECT_EQ(storedSnapshot(), result);
    EXPECT_TRUE(claimedAccounts().isEmpty());
    EXPECT_EQ(keys().scopingVersion(), 3);
    EXPECT_FALSE(keys().activeAccountID());
}

TEST_F(LegacyClaim, theOwnerReceivesTheSnapshotMergedIntoItsStoredRecord)
{
    const auto store = makeInterruptibleStore();
    // The stored record has no controls, so the snapshot's control, active id and friction
    // preference fill the gaps. For 2024-05-02 it holds 90 seconds against the snapshot's 30, and
    // 90 stays; the two are not added up to 120.
    storeRecord(FocusRuntimeAccountDataLayout::accountDataArchiveKey, userA,
        FocusRuntimeAccountData {.dayActivity
            = {.dayRecords = {usage(controlAID, u"2024-05-01"_s, 5), usage(controlAID, u"2024-05-02"_s, 90)}}});

    const FocusRuntimeSnapshot result = store->claimLegacyData(legacySnapshot(userA));

    const std::optional<FocusRuntimeAccountData> record = storedRecord(userA);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->controls, QList<Control> {firstControl()});
    EXPECT_EQ(record->activeControlID, controlAID);
    EXPECT_TRUE(record->frictionPreference);
    // The stored record is the primary side: its heavier day stays, the snapshot's lighter one does not replace it.
    EXPECT_EQ(record->dayActivity.dayRecords,
        (QList<DayRecord> {usage(controlAID, u"2024-05-01"_s, 5), usage(controlAID, u"2024-05-02"_s, 90)}));
    EXPECT_TRUE(result.controls.isEmpty());
    EXPECT_FALSE(result.ownerUserID);
    EXPECT_FALSE(result.settings.isMonitoringEnabled);
    EXPECT_EQ(claimedAccounts(), QStringList {userA});
}

TEST_F(LegacyClaim, attributesControlsByTheActivityThatRefersToThem)
{
    struct Case {
        const char *name;
        std::optional<QString> legacyMarker;
        QList<std::pair<QString, FocusRuntimeLegacyAccountActivity>> activities;
        QStringList accountsWithControls;
        /// Whose day records end up with the snapshot's own day.
        QStringList accountsWithSnapshotDay;
    };
    const FocusRuntimeLegacyAccountActivity referring = activityOf({usage(controlAID, u"2024-05-01"_s, 10)});
    const FocusRuntimeLegacyAccountActivity referringTwice
        = activityOf({usage(controlAID, u"2024-04-30"_s, 10), usage(controlAID, u"2024-05-01"_s, 10)});
    const FocusRuntimeLegacyAccountActivity unrelated = activityOf({usage(otherID, u"2024-05-01"_s, 10)});
    // The cases follow from counting the day records that name controlAID, with the snapshot's own
    // day added for the marker account. In "another account refers" A has 0 + 1 against B's 2, so
    // B gets the control. In "a tie" A has 1 + 1 against B's 2, so the control goes to the
    // reserved id and neither account is favoured.
    const Case cases[] = {
        {"older marker whose activity refers", userA, {{userA, referring}}, {userA}, {userA}},
        {"older marker alone without references", userA, {{userA, unrelated}}, {userA}, {userA}},
        // B's activity refers to the controls more often than the candidate A's (which holds the snapshot's own
        // day): A's activity is nobody's for sure.
        {"another account refers", userA, {{userA, unrelated}, {userB, referringTwice}}, {userB}, {unclaimed}},
        {"a tie", userA, {{userA, referring}, {userB, referringTwice}}, {unclaimed}, {userA, unclaimed}},
        {"no candidate and no references", std::nullopt, {{userA, unrelated}}, {unclaimed}, {unclaimed}},
        // Without a candidate the snapshot's own use belongs to no activity; it is kept apart, not dropped.
        {"no candidate, another account refers", std::nullopt, {{userB, referring}}, {userB}, {unclaimed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the traces of the case before, above all the scoping version: left at 3, it would
        // turn the next claim into a no-op.
        for (const QString &key : m_defaults.keys())
            m_defaults.remove(key);
        if (c.legacyMarker)
            m_defaults.set(FocusRuntimeAccountDataLayout::legacyActiveAccountIDKey.toString(),
                DefaultsValue::string(*c.legacyMarker));
        for (const auto &[account, activity] : c.activities)
            storeActivity(account, activity);

        (void)makeInterruptibleStore()->claimLegacyData(legacySnapshot());

        for (const QString &account : claimedAccounts()) {
            SCOPED_TRACE(account.toStdString());
            const FocusRuntimeAccountData record = *storedRecord(account);
            EXPECT_EQ(!record.controls.isEmpty(), c.accountsWithControls.contains(account));
            EXPECT_EQ(record.dayActivity.dayRecords.contains(usage(controlAID, u"2024-05-02"_s, 30)),
                c.accountsWithSnapshotDay.contains(account));
        }
        // The loop above looks at accounts that have a record, so an expected one without any
        // would slip through it.
        for (const QString &account : c.accountsWithControls + c.accountsWithSnapshotDay)
            EXPECT_TRUE(claimedAccounts().contains(account)) << account.toStdString();
        // The older map is gone once the claimed records are backed up.
        EXPECT_FALSE(keys().legacyActivityStore().hasAnyArchive());
    }
}

TEST_F(LegacyClaim, theSnapshotsOwnUseWithoutControlsOrCandidateIsKeptUnclaimed)
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.dayActivity.dayRecords = {usage(otherID, u"2024-05-02"_s, 30)};

    (void)makeInterruptibleStore()->claimLegacyData(snapshot);

    EXPECT_EQ(claimedAccounts(), QStringList {unclaimed});
    EXPECT_EQ(dayRecordsOf(unclaimed), snapshot.dayActivity.dayRecords);
}

TEST_F(LegacyClaim, anAccountsCombinedEntryIsThePrimaryOfItsScopedOne)
{
    // Days of equal weight: the primary's stays.
    DayRecord combinedDay = usage(otherID, u"2024-05-01"_s, 10);
    // An hour with 0 seconds leaves both days at 10 seconds but makes the two records unequal, so
    // the result shows which one was kept.
    combinedDay.hourlyTrackedSeconds = {{9, 0}};
    FocusRuntimeLegacyAccountActivity combined = activityOf({combinedDay});
    combined.dayActivity.dailyScoreObservationStartedDayKey = u"2024-04-01"_s;
    FocusRuntimeLegacyAccountActivity scoped = activityOf({usage(otherID, u"2024-05-01"_s, 10)});
    scoped.dayActivity.dailyScoreObservationStartedDayKey = u"2024-03-01"_s;
    scoped.dayActivity.dailyScoreIneligibleDayKeys = {u"2024-03-02"_s};
    const QuorvaneJSONCoder coder(DateEncoding::SecondsSinceReference);
    // The combined form is one JSON object under one key, from account id to the Base64 of the
    // encoded activity; storeActivity writes the scoped form.
    const nlohmann::ordered_json combinedArchive
        = {{userA.toStdString(), coder.encode(combined).toBase64().toStdString()}};
    m_defaults.set(FocusRuntimeAccountDataLayout::legacyActivitiesArchiveKey.toString(),
        DefaultsValue::data(QByteArray::fromStdString(combinedArchive.dump())));
    storeActivity(userA, scoped);

    const QMap<QString, FocusRuntimeLegacyAccountActivity> activities
        = makeInterruptibleStore()->loadLegacyActivities();

    ASSERT_EQ(activities.keys(), QStringList {userA});
    EXPECT_EQ(activities.value(userA).dayActivity.dayRecords, combined.dayActivity.dayRecords);
    // Being primary does not decide everything: the earlier start, 2024-03-01, wins over the
    // combined entry's 2024-04-01, and the ineligible day is taken over from the scoped side.
    EXPECT_EQ(activities.value(userA).dayActivity.dailyScoreObservationStartedDayKey, u"2024-03-01"_s);
    EXPECT_EQ(activities.value(userA).dayActivity.dailyScoreIneligibleDayKeys, QList<QString> {u"2024-03-02"_s});
}

TEST_F(LegacyClaim, restoresTheActivityMapFromItsBackupOnlyWithoutPendingDeletions)
{
    const QuorvaneJSONCoder coder(DateEncoding::SecondsSinceReference);
    const QMap<QString, QByteArray> backedUp {
        {userA, coder.encode(activityOf({usage(controlAID, u"2024-05-01"_s, 10)}))},
        {userB, coder.encode(activityOf({usage(otherID, u"2024-05-01"_s, 10)}))}};
    writeBackupArchive(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser(), backedUp);

    // One pending deletion blocks the restore for both accounts, although the deleted account is
    // not in the backup; a restore could otherwise bring back data that is being deleted.
    keys().deletionTombstones().recordDeletion(u"deleted-user"_s);
    EXPECT_TRUE(makeInterruptibleStore()->loadLegacyActivities().isEmpty());
    EXPECT_FALSE(keys().legacyActivityStore().hasAnyArchive());

    // Claiming while the deletion is pending leaves the backup's unrestored activity where it is.
    (void)makeInterruptibleStore()->claimLegacyData(FocusRuntimeSnapshot::empty());
    EXPECT_EQ(backupAccounts(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser()), (QStringList {userA, userB}));

    // With no deletion pending the same backup is restored in full, which works only because the
    // claim above left it untouched.
    keys().deletionTombstones().removeAll();
    EXPECT_EQ(makeInterruptibleStore()->loadLegacyActivities().keys(), (QStringList {userA, userB}));
}

TEST_F(LegacyClaim, clearingTheActivityMapDropsOnlyTheClaimedAccountsFromItsBackup)
{
    const QuorvaneJSONCoder coder(DateEncoding::SecondsSinceReference);
    storeActivity(userA, activityOf({usage(controlAID, u"2024-05-01"_s, 10)}));
    // userB has a backup entry but none in the map, so the claim does not cover it, and dropping
    // the whole file would lose its data. userA's entry can go because its record is in the newer
    // backup.
    writeBackupArchive(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser(),
        {{userA, coder.encode(activityOf({}))}, {userB, coder.encode(activityOf({}))}});

    (void)makeInterruptibleStore()->claimLegacyData(legacySnapshot(userA));

    EXPECT_FALSE(keys().legacyActivityStore().hasAnyArchive());
    EXPECT_EQ(backupAccounts(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser()), QStringList {userB});
    EXPECT_EQ(backupAccounts(QuorvaneBackupFile::macosFocusRuntimeDataByUser()), QStringList {userA});
}

TEST_F(LegacyClaim, aFailedBackupKeepsTheActivityMapAndStillCompletes)
{
    storeActivity(userA, activityOf({usage(controlAID, u"2024-05-01"_s, 10)}));

    (void)makeInterruptibleStore(unavailableBackups())->claimLegacyData(legacySnapshot(userA));

    // A failed backup does not hold up the claim, but the map is kept, since the claimed records
    // have no backup to fall back on.
    EXPECT_EQ(keys().scopingVersion(), 3);
    EXPECT_TRUE(keys().legacyActivityStore().hasAnyArchive());
    EXPECT_EQ(claimedAccounts(), QStringList {userA});
}

TEST_F(LegacyClaim, mergesTheOlderPerAccountMapUnderTheStoredRecords)
{
    // The older map supplies what the newer record lacks, here the control. For the shared day the
    // heavier side wins: the older map's 99 seconds replace 20, although the newer record
    // otherwise takes precedence.
    storeRecord(FocusRuntimeAccountDataLayout::olderAccountDataArchiveKey, userA,
        FocusRuntimeAccountData {
            .controls = {firstControl()}, .dayActivity = {.dayRecords = {usage(controlAID, u"2024-05-01"_s, 99)}}});
    storeRecord(FocusRuntimeAccountDataLayout::accountDataArchiveKey, userA,
        FocusRuntimeAccountData {.dayActivity = {.dayRecords = {usage(controlAID, u"2024-05-01"_s, 20)}}});

    makeInterruptibleStore()->migrateV2AccountData();

    const FocusRuntimeAccountData record = *storedRecord(userA);
    EXPECT_EQ(record.controls, QList<Control> {firstControl()});
    EXPECT_EQ(record.dayActivity.dayRecords, QList<DayRecord> {usage(controlAID, u"2024-05-01"_s, 99)});
    EXPECT_TRUE(keys().olderAccountDataStore().hasAnyArchive());
}

TEST_F(LegacyClaim, aFirstSignInOfAnOldInstallationGetsTheClaimedData)
{
    storeSnapshot(legacySnapshot());
    // The snapshot names no owner, so the marker is what leads to userA; without it the data would
    // go to the reserved id.
    m_defaults.set(FocusRuntimeAccountDataLayout::legacyActiveAccountIDKey.toString(), DefaultsValue::string(userA));

    // Loading runs the outstanding claim by itself, so a sign-in needs no separate call, and the
    // stored snapshot then names userA as its owner.
    const FocusRuntimeAccountData data = makeInterruptibleStore()->loadAccountData(userA);

    EXPECT_EQ(data.controls, QList<Control> {firstControl()});
    EXPECT_EQ(data.dayActivity.dayRecords, legacySnapshot().dayActivity.dayRecords);
    EXPECT_EQ(storedSnapshot()->ownerUserID, userA);
    EXPECT_FALSE(storedSnapshot()->settings.isMonitoringEnabled);
    EXPECT_EQ(keys().scopingVersion(), 3);
}

} // namespace
} // namespace quorvane
