/*
 * Switches accounts through a live `FocusRuntime` or directly through its store, then compares
 * what the runtime shows with what is stored. The stored state is a snapshot with an owner, one
 * record per account, a marker naming the active account, and a switch record that is present
 * while a switch is unfinished. A switch writes these in a fixed order, and the interruption tests
 * stop or fail the writes one by one to show that the next load still finds consistent data. Live
 * tests repeat one cycle: activate, use, flush, let the scheduler run, clear, activate the next
 * account.
 */
#include "account-switch-fixture.h"

#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Every id other than `userA` gets B's control, so this helper suits tests with these two accounts
// only. Repeated calls build equal controls, which lets tests compare whole lists with it.
Control controlOf(const QString &userID)
{
    return userID == userA ? control(controlAID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8})
                           : control(controlBID, {u"b.example"_s}, someTime(30, 5), Date {7.5e8});
}

// Each site lies on the domain of the same account's control, so a second observed there counts
// for that control.
QUrl siteOf(const QString &userID)
{
    return QUrl(userID == userA ? u"https://a.example/feed"_s : u"https://b.example/feed"_s);
}

// Order and duplicates are kept, so a comparison with a one-element list also fails when a control
// appears twice.
QList<QUuid> controlIDs(const QList<Control> &controls)
{
    QList<QUuid> ids;
    for (const Control &made : controls)
        ids.append(made.id);
    return ids;
}

// Several records of one control collapse into one id: the question is whose records are present,
// not how many.
QSet<QUuid> dayRecordControls(const QList<DayRecord> &records)
{
    QSet<QUuid> ids;
    for (const DayRecord &record : records)
        ids.insert(record.controlID);
    return ids;
}

// The steps shared by the switch tests. A is given 60 s and B 45 s, so seconds that end up with
// the wrong account show in the totals.
class AccountSwitch : public AccountSwitchFixture {
protected:
    /// The live account gets its own control and `seconds` of use of its site, saved as the runtime saves.
    void useAsAccount(FocusRuntime &live, const QString &userID, qint64 seconds)
    {
        // A second call for the same account adds to its existing control: 60 s and then 15 s make
        // 75 s under one id.
        if (live.controls().isEmpty())
            live.applyControlMutation({controlOf(userID)}, controlOf(userID).id, std::nullopt, std::nullopt, now());
        // The loop does not advance the scheduler; the total comes from the number of calls.
        for (qint64 second = 0; second < seconds; ++second)
            live.usage().recordObservedSecond(siteOf(userID), now());
        // The flush hands over the seconds still held back, and the step of one second lets
        // scheduled saves run. Checks of stored data rely on both having happened.
        live.usage().flushPendingUsagePersistence(now());
        m_scheduler.advance(1.0);
    }

    // Sums over all days. Records of other controls add 0 here, so foreign records have to be
    // caught by `dayRecordControls` instead.
    [[nodiscard]] qint64 trackedSeconds(const QList<DayRecord> &records, const QString &userID) const
    {
        qint64 seconds = 0;
        for (const DayRecord &record : records)
            seconds += record.controlID == controlOf(userID).id ? record.trackedSeconds : 0;
        return seconds;
    }

    /// Live data and stored data agree that `live` shows exactly `userID`'s own data, and that both accounts'
    /// records hold only their own.
    void expectOnlyOwnData(FocusRuntime &live, const QString &userID, qint64 ownSeconds)
    {
        // The loop below demands a stored record for both accounts, so call this only after each
        // of them has been used and saved.
        const QString other = userID == userA ? userB : userA;
        EXPECT_EQ(live.activeActivityUserID(), userID);
        EXPECT_EQ(controlIDs(live.controls()), QList<QUuid> {controlOf(userID).id});
        EXPECT_EQ(dayRecordControls(live.activity().dayRecords), QSet<QUuid> {controlOf(userID).id});
        EXPECT_EQ(trackedSeconds(live.activity().dayRecords, userID), ownSeconds);

        const std::optional<FocusRuntimeSnapshot> stored = storedSnapshot();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->ownerUserID, userID);
        EXPECT_EQ(controlIDs(stored->controls), QList<QUuid> {controlOf(userID).id});
        EXPECT_EQ(keys().activeAccountID(), userID);
        // A switch record left behind would make the next load roll the finished switch back.
        EXPECT_FALSE(keys().hasPendingAccountSwitch());

        for (const QString &account : {userID, other}) {
            SCOPED_TRACE(account.toStdString());
            const std::optional<FocusRuntimeAccountData> record = storedRecord(account);
            ASSERT_TRUE(record);
            EXPECT_EQ(controlIDs(record->controls), QList<QUuid> {controlOf(account).id});
            EXPECT_EQ(dayRecordControls(record->dayActivity.dayRecords), QSet<QUuid> {controlOf(account).id});
        }
    }

    /// A has 60 s of use, B 45 s, both saved, and A is live again.
    std::unique_ptr<FocusRuntime> twoAccountsWithALive(std::shared_ptr<FocusRuntimeStore> store)
    {
        // Version 3 marks the installation's data as already claimed. It is set before the runtime
        // is made, so the first activation already finds it.
        m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
        std::unique_ptr<FocusRuntime> live = makeRuntime(std::move(store));
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(live->accountActivation().activateAccountData(userA));
        useAsAccount(*live, userA, 60);
        live->accountActivation().clearAccountScopedState();
        EXPECT_TRUE(live->accountActivation().activateAccountData(userB));
        useAsAccount(*live, userB, 45);
        live->accountActivation().clearAccountScopedState();
        // No clearing follows, so a later activation of B starts while A is still live and its
        // state has to be saved first.
        EXPECT_TRUE(live->accountActivation().activateAccountData(userA));
        return live;
    }
};

TEST_F(AccountSwitch, signingBackInBringsBackTheAccountsOwnDataThatTheOtherNeverSaw)
{
    const auto store
        = std::make_shared<FocusRuntimeStore>(m_defaults, QuorvaneBackupFileStore::withRoot(backupRoot()), m_scheduler);
    std::unique_ptr<FocusRuntime> live = makeRuntime(store);

    ASSERT_TRUE(live->accountActivation().activateAccountData(userA));
    useAsAccount(*live, userA, 60);
    // Kept for comparison after B has been live in between.
    const QList<QuorvaneJourneyEvent> journeyOfA = live->journeyEvents();
    live->accountActivation().clearAccountScopedState();
    EXPECT_TRUE(live->controls().isEmpty());
    EXPECT_TRUE(live->activity().dayRecords.isEmpty());
    // Whatever is saved while signed out is nobody's: it never lands in A's data.
    live->setMonitoringEnabled(false);
    m_scheduler.advance(1.0);
    EXPECT_FALSE(storedSnapshot()->ownerUserID);
    EXPECT_EQ(storedRecord(userA)->controls, QList<Control> {controlOf(userA)});

    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    EXPECT_TRUE(live->controls().isEmpty());
    EXPECT_TRUE(live->activity().dayRecords.isEmpty());
    EXPECT_TRUE(live->journeyEvents().isEmpty());
    useAsAccount(*live, userB, 45);
    expectOnlyOwnData(*live, userB, 45);
    live->accountActivation().clearAccountScopedState();

    ASSERT_TRUE(live->accountActivation().activateAccountData(userA));
    // A is back at 60 s, not 105 s: B's 45 s were not added.
    expectOnlyOwnData(*live, userA, 60);
    EXPECT_EQ(live->journeyEvents(), journeyOfA);

    // The same after a restart of the application.
    live->accountActivation().clearAccountScopedState();
    // The first runtime is gone before the second opens the same defaults and backup folder, so
    // what B sees next can only come from storage.
    live.reset();
    std::unique_ptr<FocusRuntime> relaunched = makeRuntime(
        std::make_shared<FocusRuntimeStore>(m_defaults, QuorvaneBackupFileStore::withRoot(backupRoot()), m_scheduler));
    ASSERT_TRUE(relaunched->accountActivation().activateAccountData(userB));
    expectOnlyOwnData(*relaunched, userB, 45);
}

TEST_F(AccountSwitch, writesInJournalOrderAndOnlyTheMarkerForTheOwner)
{
    const auto store = makeInterruptibleStore();
    // The application quits with A signed in.
    std::unique_ptr<FocusRuntime> live = twoAccountsWithALive(store);
    // Ending the runtime and emptying the log leaves just the writes of the loads below to
    // compare.
    live.reset();
    store->writes.clear();

    // The snapshot already belongs to A, so there is nothing to switch.
    EXPECT_EQ(store->loadAccountData(userA).controls, QList<Control> {controlOf(userA)});
    EXPECT_EQ(store->writes, QStringList {u"marker user-a"_s});

    store->writes.clear();
    // Blanks around the id are trimmed: the writes below name plain `user-b`.
    EXPECT_EQ(store->loadAccountData(u" user-b\n"_s).controls, QList<Control> {controlOf(userB)});
    // The outgoing account's record comes first, while the snapshot still holds its data. The
    // switch record precedes the new snapshot and goes last, so at each point between them a later
    // load can still roll back.
    EXPECT_EQ(store->writes,
        (QStringList {u"record user-a"_s, u"switch record"_s, u"snapshot"_s, u"record user-b"_s, u"marker user-b"_s,
            u"switch record removed"_s}));
    EXPECT_EQ(keys().activeAccountID(), userB);
    EXPECT_EQ(storedSnapshot()->ownerUserID, userB);

    // Without a marker nothing is stored for the snapshot's data before the switch.
    m_defaults.remove(FocusRuntimeAccountDataLayout::activeAccountIDKey.toString());
    store->writes.clear();
    // `user-c` has no record, so it starts empty instead of taking over B's control from the
    // snapshot. A record is written for it all the same.
    EXPECT_EQ(store->loadAccountData(u"user-c"_s), FocusRuntimeAccountData::empty());
    EXPECT_EQ(store->writes,
        (QStringList {
            u"switch record"_s, u"snapshot"_s, u"record user-c"_s, u"marker user-c"_s, u"switch record removed"_s}));
    EXPECT_TRUE(storedSnapshot()->controls.isEmpty());
    EXPECT_EQ(storedSnapshot()->ownerUserID, u"user-c"_s);
}

TEST_F(AccountSwitch, activatingAnotherAccountWritesInJournalOrder)
{
    const auto store = makeInterruptibleStore();
    std::unique_ptr<FocusRuntime> live = twoAccountsWithALive(store);
    store->writes.clear();

    // The first two of the eight writes save the live state and the other six are the switch
    // itself, which is why `record user-a` appears twice. The interruption cases count their
    // writes by this list.
    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    // A's live state is saved first, then the switch runs.
    EXPECT_EQ(store->writes,
        (QStringList {u"snapshot"_s, u"record user-a"_s, u"record user-a"_s, u"switch record"_s, u"snapshot"_s,
            u"record user-b"_s, u"marker user-b"_s, u"switch record removed"_s}));
}

TEST_F(AccountSwitch, refusesBlankIdsAndCorruptSnapshotsButNotACorruptCloudCopyDuringADeletion)
{
    const auto store = makeInterruptibleStore();
    // An id that is blank after trimming is refused before anything is written.
    const auto error = errorOf<FocusRuntimePersistenceError>([&] { (void)store->loadAccountData(u" \n "_s); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), FocusRuntimePersistenceError::Case::RecoveryRequired);
    EXPECT_TRUE(store->writes.isEmpty());

    m_defaults.set(FocusRuntimeAccountDataLayout::snapshotKey.toString(), DefaultsValue::data("not a snapshot"));
    EXPECT_TRUE(errorOf<FocusRuntimePersistenceError>([&] { (void)store->loadAccountData(userA); }));
    // The failed load leaves the unreadable bytes in place instead of replacing them with an empty
    // snapshot.
    EXPECT_EQ(m_defaults.data(FocusRuntimeAccountDataLayout::snapshotKey.toString()), "not a snapshot");
    m_defaults.remove(FocusRuntimeAccountDataLayout::snapshotKey.toString());

    // An unreadable cloud copy of the snapshot.
    QDir().mkpath(backupRoot() + u"/Quorvane/macos"_s);
    // With the local snapshot removed, the load turns to this copy. A lone brace is not valid
    // JSON, and the load fails rather than start with empty data.
    QFile damaged(backupRoot() + u"/Quorvane/macos/focus-runtime-snapshot.json"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{");
    damaged.close();
    EXPECT_TRUE(errorOf<FocusRuntimePersistenceError>([&] { (void)store->loadAccountData(userA); }));

    // The recorded deletion concerns a different account, yet its presence is enough for A's load
    // to go ahead with empty data despite the damaged copy.
    keys().deletionTombstones().recordDeletion(u"deleted-user"_s);
    EXPECT_EQ(store->loadAccountData(userA), FocusRuntimeAccountData::empty());
    EXPECT_EQ(storedSnapshot()->ownerUserID, userA);
    EXPECT_EQ(keys().activeAccountID(), userA);
}

TEST_F(AccountSwitch, aLostSnapshotNeverEmptiesTheMarkedAccount)
{
    m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    // The record holds a control, so it can be told apart from the data of an empty snapshot.
    const FocusRuntimeAccountData dataOfA {.controls = {controlOf(userA)}};
    storeRecord(FocusRuntimeAccountDataLayout::accountDataArchiveKey, userA, dataOfA);
    keys().setActiveAccountID(userA);

    // Nothing stored under the snapshot keys and no backup: A's own record, never the empty snapshot's data.
    const auto store = makeInterruptibleStore();
    // Taking the missing snapshot for A's current state would write empty data over A's record,
    // since the marker names A.
    EXPECT_EQ(store->loadAccountData(userA), dataOfA);
    EXPECT_EQ(storedRecord(userA), dataOfA);
    EXPECT_EQ(storedSnapshot()->ownerUserID, userA);
}

TEST_F(AccountSwitch, anUndecodableSwitchRecordFailsEveryLoadAndStays)
{
    const auto store = makeInterruptibleStore();
    m_defaults.set(FocusRuntimeAccountDataLayout::pendingAccountSwitchKey.toString(), DefaultsValue::data("{}"));
    // The second attempt shows that the first failure did not remove the record, and so did not
    // let a later load pass over an unresolved switch.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_TRUE(errorOf<DecodingError>([&] { (void)store->loadAccountData(userA); }));
        EXPECT_EQ(m_defaults.data(FocusRuntimeAccountDataLayout::pendingAccountSwitchKey.toString()), "{}");
    }
    EXPECT_TRUE(store->writes.isEmpty());
}

TEST_F(AccountSwitch, aSwitchRecordWithoutPreviousOwnerRollsBackToAnOwnerlessSnapshot)
{
    const auto store = makeInterruptibleStore();
    m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    // This state has no owner and one changed setting. The final comparison with it covers the
    // whole snapshot, not only its controls.
    FocusRuntimeSnapshot before = FocusRuntimeSnapshot::empty();
    before.settings.isMonitoringEnabled = false;
    FocusRuntimeSnapshot next = FocusRuntimeAccountData {.controls = {controlOf(userB)}}.snapshot(before);
    next.ownerUserID = userB;
    storeSnapshot(next);
    // The stored state is that of a switch missing only its last step: snapshot and marker name B
    // and the switch record is still there. The rollback must undo both, and with no previous
    // account the marker is removed rather than rewritten.
    keys().setActiveAccountID(userB);
    keys().writePendingAccountSwitch(FocusRuntimePendingAccountSwitch {
        .previousAccountID = std::nullopt, .previousSnapshot = before, .nextAccountID = userB, .nextSnapshot = next});

    store->rollBackPendingAccountSwitch();

    EXPECT_EQ(storedSnapshot(), before);
    EXPECT_FALSE(keys().activeAccountID());
    EXPECT_FALSE(keys().hasPendingAccountSwitch());
}

/// Every write of the switch from A to B, stopped right after it or failing in its place.
struct InterruptionCase {
    InterruptibleFocusRuntimeStore::Interruption interruption;
    // Counts from 1, beginning with the first write after `interrupt` is called; the writes that
    // set up the two accounts are not included.
    int writeNumber;
};

class AccountSwitchInterruption : public AccountSwitch, public ::testing::WithParamInterface<InterruptionCase> { };

// Interrupts one write of the switch from A to B, then requires that B and A can each be activated
// with exactly their own data. There are three ways through: the process stops and restarts, the
// activation reports failure and A stays live, or the switch succeeds in spite of the failed
// write.
TEST_P(AccountSwitchInterruption, nextLoadEndsConsistent)
{
    const InterruptionCase interruption = GetParam();
    const auto store = makeInterruptibleStore();
    std::unique_ptr<FocusRuntime> live = twoAccountsWithALive(store);
    store->interrupt({interruption.writeNumber}, interruption.interruption);

    qint64 secondsOfA = 60;
    if (interruption.interruption == InterruptibleFocusRuntimeStore::Interruption::StopsAfterWrite) {
        EXPECT_THROW((void)live->accountActivation().activateAccountData(userB), ProcessStopped);
        ASSERT_TRUE(store->hasInterrupted());
        live.reset();
        // Backup work of the stopped store is finished before another store opens the same data.
        store->waitForBackups();
        // The application starts again, on the same stored data.
        live = makeRuntime(makeInterruptibleStore());
    } else if (!live->accountActivation().activateAccountData(userB)) {
        // A failed write makes the activation return false, whereas a simulated stop leaves it as
        // an exception.
        ASSERT_TRUE(store->hasInterrupted());
        EXPECT_EQ(live->lastErrorMessage(),
            FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::SaveNotConfirmed).message());
        // A stays live and the switch was rolled back at once; what A does next is A's and stays A's.
        EXPECT_FALSE(keys().hasPendingAccountSwitch());
        expectOnlyOwnData(*live, userA, 60);
        // Use after the failed switch must land in A's record: 60 + 15 = 75 s, which the checks at
        // the end expect as well.
        useAsAccount(*live, userA, 15);
        secondsOfA = 75;
        EXPECT_EQ(trackedSeconds(storedRecord(userA)->dayActivity.dayRecords, userA), secondsOfA);
    } else {
        // Only the save of A's state before the switch failed; that state was saved before, so the switch went on.
        ASSERT_TRUE(store->hasInterrupted());
        expectOnlyOwnData(*live, userB, 45);
        // Signs B out, so that the activation below has to load B again instead of finding it
        // live.
        live->accountActivation().clearAccountScopedState();
    }

    // Reached from a restarted runtime, from one with A still live, or from one signed out. The
    // result must be the same, apart from A's 75 s where A went on being used.
    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    expectOnlyOwnData(*live, userB, 45);
    EXPECT_EQ(trackedSeconds(storedRecord(userA)->dayActivity.dayRecords, userA), secondsOfA);

    live->accountActivation().clearAccountScopedState();
    ASSERT_TRUE(live->accountActivation().activateAccountData(userA));
    expectOnlyOwnData(*live, userA, secondsOfA);
}

// GoogleTest needs unique parameter names made of letters, digits and underscores. The eighth
// failing write becomes `failsWrite8`.
std::string interruptionName(const ::testing::TestParamInfo<InterruptionCase> &info)
{
    return (info.param.interruption == InterruptibleFocusRuntimeStore::Interruption::StopsAfterWrite ? "stopsAfterWrite"
                                                                                                     : "failsWrite")
        + std::to_string(info.param.writeNumber);
}

// Activating B while A is live makes eight writes (see activatingAnotherAccountWritesInJournalOrder).
INSTANTIATE_TEST_SUITE_P(EveryWrite, AccountSwitchInterruption, ::testing::ValuesIn([] {
    // Two kinds of interruption times eight writes give 16 cases. If the switch gains or loses a
    // write, the bound below has to follow.
    std::vector<InterruptionCase> cases;
    for (const auto interruption : {InterruptibleFocusRuntimeStore::Interruption::StopsAfterWrite,
             InterruptibleFocusRuntimeStore::Interruption::WriteFails}) {
        for (int write = 1; write <= 8; ++write)
            cases.push_back({interruption, write});
    }
    return cases;
}()),
    interruptionName);

TEST_F(AccountSwitch, anInterruptedRollbackIsFinishedByTheLoadAfterIt)
{
    const auto store = makeInterruptibleStore();
    std::unique_ptr<FocusRuntime> live = twoAccountsWithALive(store);
    // Stopped after the snapshot of B was written, then again after the rollback put A's snapshot back.
    store->interrupt({5}, InterruptibleFocusRuntimeStore::Interruption::StopsAfterWrite);
    // Write 5 is B's snapshot, so the stored state now has B's snapshot, A's marker and the switch
    // record.
    EXPECT_THROW((void)live->accountActivation().activateAccountData(userB), ProcessStopped);
    live.reset();
    const auto restarted = makeInterruptibleStore();
    // The first write of the new store is the rollback's snapshot. Stopping there leaves the
    // switch record in place, so the next load can repeat the rollback from the start.
    restarted->interrupt({1}, InterruptibleFocusRuntimeStore::Interruption::StopsAfterWrite);
    EXPECT_THROW((void)restarted->loadAccountData(userB), ProcessStopped);
    EXPECT_EQ(restarted->writes, QStringList {u"snapshot"_s});

    live = makeRuntime(makeInterruptibleStore());
    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    expectOnlyOwnData(*live, userB, 45);
    EXPECT_EQ(trackedSeconds(storedRecord(userA)->dayActivity.dayRecords, userA), 60);
}

TEST_F(AccountSwitch, savesOfTheStillLiveAccountAfterAFailedRollbackStayItsOwn)
{
    const auto store = makeInterruptibleStore();
    std::unique_ptr<FocusRuntime> live = twoAccountsWithALive(store);
    // The removal of the switch record fails, and the rollback fails to put the marker back after it restored A's
    // snapshot: the record stays, and the marker still names B.
    store->interrupt({8, 10}, InterruptibleFocusRuntimeStore::Interruption::WriteFails);
    EXPECT_FALSE(live->accountActivation().activateAccountData(userB));
    ASSERT_EQ(keys().activeAccountID(), userB);
    // The marker names B while A is live. Were the save to follow the marker, these 15 s would go
    // into B's record; they must follow the snapshot's owner.
    useAsAccount(*live, userA, 15);
    ASSERT_TRUE(keys().hasPendingAccountSwitch());

    EXPECT_EQ(storedSnapshot()->ownerUserID, userA);
    EXPECT_EQ(trackedSeconds(storedRecord(userA)->dayActivity.dayRecords, userA), 75);
    EXPECT_EQ(trackedSeconds(storedRecord(userB)->dayActivity.dayRecords, userB), 45);
    EXPECT_EQ(dayRecordControls(storedRecord(userB)->dayActivity.dayRecords), QSet<QUuid> {controlBID});

    // The left-over switch record holds A's state from before the last 15 s. Activating B must not
    // bring that older state back, so A has to keep 75 s and not fall to 60 s.
    ASSERT_TRUE(live->accountActivation().activateAccountData(userB));
    expectOnlyOwnData(*live, userB, 45);
    EXPECT_EQ(trackedSeconds(storedRecord(userA)->dayActivity.dayRecords, userA), 75);
}

} // namespace
} // namespace quorvane
