/*
 * Drives a live runtime through deleting controls, undoing a deletion, switching accounts, and the
 * reports and usage summary that follow. Results are read back from the runtime, from the snapshot
 * decoded out of the defaults file, and from the telemetry recorder. The deletion tests start with
 * three controls of a signed-in account; the report tests start signed out, because they count
 * from the very first report. Steps inside a test build on one another, so their order matters.
 */
#include "focus-runtime-fixture.h"
#include "runtime-seeding.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Sorted by value these ids run middle, oldest, newest, so a list ordered by id cannot pass for
// one ordered newest first.
const QUuid newestID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUuid middleID = uuid(u"11111111-2222-4333-8444-555555555555");
const QUuid oldestID = uuid(u"22222222-3333-4444-8555-666666666666");

// Every test begins with user-a live, the newest control active and the controls listed newest
// first. The creation dates 7.5e8, 7.4e8 and 7.3e8 lie before the fixture's start at 7.6e8.
class ControlDeletion : public FocusRuntimeFixture {
protected:
    void SetUp() override
    {
        signIn(u"user-a"_s);
        runtime().applyControlMutation({control(newestID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8}),
                                           control(middleID, {u"b.example"_s}, someTime(30, 5), Date {7.4e8}),
                                           control(oldestID, {u"c.example"_s}, someTime(30, 5), Date {7.3e8})},
            newestID, std::nullopt, std::nullopt, now());
    }

    /// Deletes as the control details do, keeping the record that offers the undo.
    MacControlDeletionUndo deleteKeepingUndo(const QUuid &id)
    {
        FocusRuntime &live = runtime();
        MacControlDeletionUndo undo;
        // The copy, the account and the active flag are read before the deletion: afterwards the
        // control is gone from the list and the active id may name another one.
        for (const Control &candidate : live.controls()) {
            if (candidate.id == id)
                undo.control = candidate;
        }
        undo.accountID = live.activeActivityUserID();
        undo.wasActive = live.activeControlID() == id;
        EXPECT_TRUE(live.controlEditing().deleteControl(id));
        // Taken after the deletion, so the undo can tell whether the active control is still the
        // one the deletion chose.
        undo.activeControlIDAfterDeletion = live.activeControlID();
        return undo;
    }

    [[nodiscard]] QList<QUuid> controlIDs()
    {
        QList<QUuid> ids;
        for (const Control &candidate : runtime().controls())
            ids.append(candidate.id);
        return ids;
    }

    [[nodiscard]] int deletionEvents() const
    {
        int count = 0;
        for (const QuorvaneTelemetryEvent &event : capturedEvents())
            count += event.name == QuorvaneTelemetryEventName::ControlDeleted ? 1 : 0;
        return count;
    }
};

TEST_F(ControlDeletion, deletingPicksTheNextActiveControlOnlyForTheActiveOne)
{
    FocusRuntime &live = runtime();
    EXPECT_FALSE(live.controlEditing().deleteControl(QUuid::createUuid()));
    EXPECT_EQ(deletionEvents(), 0);

    // Deleting middleID leaves newestID active; deleting newestID hands over to oldestID, the last
    // one left; deleting that leaves no active control at all.
    ASSERT_TRUE(live.controlEditing().deleteControl(middleID));
    EXPECT_EQ(live.activeControlID(), newestID);
    ASSERT_TRUE(live.controlEditing().deleteControl(newestID));
    EXPECT_EQ(live.activeControlID(), oldestID);
    ASSERT_TRUE(live.controlEditing().deleteControl(oldestID));
    EXPECT_FALSE(live.activeControlID());
    EXPECT_EQ(deletionEvents(), 3);
    EXPECT_TRUE(storedSnapshot()->controls.isEmpty());
}

TEST_F(ControlDeletion, failedDeletionKeepsTheControlsAndSaysSo)
{
    FocusRuntime &live = runtime();
    // SetUp has already made the store and saved the three controls, so the failure hits the
    // deletion alone. Before the first runtime() call m_store would still be null.
    m_store->failsWrites = true;
    EXPECT_FALSE(live.controlEditing().deleteControl(middleID));
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
    EXPECT_EQ(
        live.lastErrorMessage(), u"The control could not be deleted. Your previous setup is unchanged. Try again."_s);
    EXPECT_EQ(deletionEvents(), 0);
}

TEST_F(ControlDeletion, undoPutsTheControlBackInCreationOrder)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo undo = deleteKeepingUndo(middleID);
    live.controlEditing().undoControlDeletion(undo, now());
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
    EXPECT_EQ(live.activeControlID(), newestID);
    EXPECT_EQ(storedSnapshot()->controls, live.controls());

    // The account still matches, but the control is back in the list, so a repeat is refused
    // instead of adding a duplicate.
    const auto twice = errorOf<MacControlDeletionUndoError>([&] { live.controlEditing().undoControlDeletion(undo, now()); });
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->errorCase(), MacControlDeletionUndoError::Case::AlreadyRestored);
}

TEST_F(ControlDeletion, undoRestoresTheActiveControlOnlyWhileTheDeletionsChoiceStands)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo first = deleteKeepingUndo(newestID);
    live.controlEditing().undoControlDeletion(first, now());
    EXPECT_EQ(live.activeControlID(), newestID);

    const MacControlDeletionUndo second = deleteKeepingUndo(newestID);
    // Choosing another control between deletion and undo overrides the recorded choice: the undo
    // must leave oldestID active although the record has wasActive set.
    live.applyControlMutation(live.controls(), oldestID, std::nullopt, std::nullopt, now());
    live.controlEditing().undoControlDeletion(second, now());
    EXPECT_EQ(live.activeControlID(), oldestID);
}

TEST_F(ControlDeletion, undoIsRefusedOnceAnotherAccountsDataIsLive)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo undo = deleteKeepingUndo(middleID);
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"other_account", [&] { signIn(u"user-b"_s); }},
        {"signed_out", [&] { live.accountActivation().clearAccountScopedState(); }},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.change();
        // Read after the change, so the comparison is with the list now live and not with
        // user-a's. The cases share one runtime: first user-b is live, then nobody.
        const QList<QUuid> before = controlIDs();
        const auto error = errorOf<MacControlDeletionUndoError>([&] { live.controlEditing().undoControlDeletion(undo, now()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), MacControlDeletionUndoError::Case::AccountChanged);
        EXPECT_EQ(controlIDs(), before);
    }

    // A record made while no account was live is accepted only while none is.
    MacControlDeletionUndo signedOut = undo;
    // The last case left nobody signed in and the list empty, so the empty account id matches and
    // middleID becomes the single control.
    signedOut.accountID.reset();
    live.controlEditing().undoControlDeletion(signedOut, now());
    EXPECT_EQ(controlIDs(), QList<QUuid> {middleID});
}

TEST_F(ControlDeletion, accountSwitchKeepsEachAccountsControls)
{
    signIn(u"user-b"_s);
    EXPECT_TRUE(controlIDs().isEmpty());
    signIn(u"user-a"_s);
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
}

using TelemetryReports = FocusRuntimeFixture;

TEST_F(TelemetryReports, reportsAreSentOncePerChangeAndAccount)
{
    // Metrics updates travel as person properties too; they are skipped here so that the indexes
    // count control reports alone.
    const auto controlReports = [this] {
        QList<QuorvaneTelemetryControlReport> reports;
        for (const QuorvaneTelemetryPersonProperties &properties : sentPersonProperties()) {
            if (properties.macosControlReport)
                reports.append(*properties.macosControlReport);
        }
        return reports;
    };
    FocusRuntime &live = runtime();
    live.refreshUsageSnapshot();
    EXPECT_TRUE(sentPersonProperties().isEmpty());

    signIn(u"user-a"_s);
    ASSERT_EQ(sentPersonProperties().size(), 2);
    ASSERT_TRUE(sentPersonProperties().at(0).macosControlReport);
    EXPECT_EQ(sentPersonProperties().at(0).macosControlReport->snapshot.count, 0);
    EXPECT_TRUE(sentPersonProperties().at(1).macosMetrics);

    live.refreshUsageSnapshot();
    EXPECT_EQ(sentPersonProperties().size(), 2);

    live.applyControlMutation({control(newestID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8})}, newestID,
        std::nullopt, std::nullopt, now());
    ASSERT_EQ(controlReports().size(), 2);
    EXPECT_EQ(controlReports().at(1).snapshot.count, 1);

    // A change that leaves every count as it was sends nothing.
    live.applyControlMutation({control(newestID, {u"b.example"_s}, someTime(30, 5), Date {7.5e8})}, newestID,
        std::nullopt, std::nullopt, now());
    EXPECT_EQ(controlReports().size(), 2);

    // The runtime reads the flag through a callback, so switching it off works on the live
    // runtime. Removing the last control takes the count from 1 to 0, a change that would
    // otherwise be reported.
    m_isSharingEnabled = false;
    const qsizetype sent = sentPersonProperties().size();
    live.applyControlMutation({}, std::nullopt, std::nullopt, std::nullopt, now());
    EXPECT_EQ(sentPersonProperties().size(), sent);
}

TEST_F(TelemetryReports, usageSummaryListsTodaysFirstRecordPerControlMostUsedFirst)
{
    signIn(u"user-a"_s);
    FocusRuntime &live = runtime();
    live.applyControlMutation({control(newestID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8}),
                                  control(middleID, {u"b.example"_s}, someTime(30, 5), Date {7.4e8})},
        newestID, std::nullopt, std::nullopt, now());
    // Taken from the runtime, so the seeded records fall on the day it regards as today in its own
    // calendar.
    const QString today = live.activity().usageSnapshot.dayKey;
    QSignalSpy dayRecordsChanged(&live, &FocusRuntime::dayRecordsChanged);
    QSignalSpy usageChanged(&live, &FocusRuntime::usageSnapshotChanged);
    quorvane::testing::seedRuntime(live, [&](auto &state) {
        state.dayRecords = {DayRecord {.controlID = newestID, .dayKey = today, .trackedSeconds = 60},
            DayRecord {.controlID = middleID, .dayKey = today, .trackedSeconds = 120},
            DayRecord {.controlID = newestID, .dayKey = today, .trackedSeconds = 999}};
    });

    live.refreshUsageSnapshot();
    // The second refresh finds the same figures and must stay silent, which is why both spies end
    // at 1 and not 2.
    live.refreshUsageSnapshot();

    EXPECT_EQ(dayRecordsChanged.count(), 1);
    EXPECT_EQ(usageChanged.count(), 1);
    const UsageSnapshot &usage = live.activity().usageSnapshot;
    // 120 + 60 = 180: the second record of newestID for today, with 999 seconds, counts neither in
    // the total nor in the items.
    EXPECT_EQ(usage.totalTrackedSeconds, 180);
    ASSERT_EQ(usage.items.size(), 2);
    EXPECT_EQ(usage.items.at(0).controlID, middleID);
    EXPECT_EQ(usage.items.at(1).trackedSeconds, 60);
    EXPECT_EQ(usage.items.at(0).title, u"b.example"_s);
}

} // namespace
} // namespace quorvane
