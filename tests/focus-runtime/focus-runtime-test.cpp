/*
 * Checks how the runtime loads stored state, announces changes, saves itself and wakes on a clock,
 * with simulated time that moves only when a test advances m_scheduler. A test seeds a snapshot,
 * either straight into m_defaults or through launchWith() for an account, then takes the runtime,
 * changes it through its parts and compares signals, live state and what was stored. The seeding
 * has to come first, because the expectations rest on what was loaded. Scheduled saves are
 * finished by a writer, so several tests call waitForSaves() before they look at counts or
 * contents. Two delays recur in the sums: a change is saved 0.25 s after it, and the clock wakes
 * 0.25 s after the moment it waits for.
 */
#include "focus-runtime-fixture.h"

#include "focus-runtime/runtime/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/unlock-state/focus-allowed-session-grant-error.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-clock.h"

#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// A control over news.example that allows 30 minutes a day in sessions of 5 minutes, each behind
// the default 15-second wait. The fixed creation moment keeps controls from separate calls alike
// apart from their id.
Control makeControl(const QUuid &id, double createdAt = 7.5e8)
{
    return control(id, {u"news.example"_s}, someTime(30, 5), Date {createdAt});
}

// The start is derived backwards from the end, 300 seconds earlier, which matches the 5-minute
// sessions of makeControl(). A session ending 60 seconds from now therefore began 4 minutes ago
// and is still running.
FocusAllowedSession sessionEndingAt(Date endsAt, const QUuid &id = sessionID)
{
    return FocusAllowedSession {.id = id,
        .startedAt = endsAt.addingSeconds(-300),
        .endsAt = endsAt,
        .controlIDs = {firstID},
        .allowedDomains = {u"news.example"_s},
        .sourceDomain = u"news.example"_s};
}

// The creation moment follows from the other two: a request ready in 40 seconds with a wait of 60
// was made 20 seconds ago. Each call gets a fresh id unless one is given, so several requests in
// one list stay distinct.
FocusAllowedSessionRequest requestReadyAt(Date readyAt, qint64 wait, const QUuid &id = QUuid::createUuid())
{
    return FocusAllowedSessionRequest {.id = id,
        .createdAt = readyAt.addingSeconds(static_cast<double>(-wait)),
        .controlID = firstID,
        .sourceControlIDs = {firstID},
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .waitDurationSeconds = wait,
        .readyAt = readyAt};
}

using FocusRuntimeState = FocusRuntimeFixture;

// Without a signed-in account only the settings of the stored snapshot take effect. Its control
// and its session, which would still run for a minute, must not show up in the live state.
TEST_F(FocusRuntimeState, startsEmptyWithStoredSettingsAndNothingDue)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID)};
    // Safari is listed twice and the last id belongs to no supported browser, so loading has to
    // drop the duplicate and the unknown one, leaving a set of one.
    stored.settings = RuntimeSettings {.isMonitoringEnabled = false,
        .includedBrowserIDs = {u"com.apple.Safari"_s, u"com.apple.Safari"_s, u"org.example.NotABrowser"_s}};
    stored.activeSession = sessionEndingAt(now().addingSeconds(60));
    m_defaults.set(FocusRuntimeStore::snapshotKey.toString(),
        DefaultsValue::data(QByteArray::fromStdString(dumpJson(stored.toJson()))));

    FocusRuntime &live = runtime();

    EXPECT_TRUE(live.persistenceState().isReady());
    EXPECT_TRUE(live.controls().isEmpty());
    EXPECT_FALSE(live.activeSession());
    EXPECT_FALSE(live.isMonitoringEnabled());
    EXPECT_EQ(live.includedBrowserIds(), QSet<QString> {u"com.apple.Safari"_s});
    // The size is asserted first because the next lines index into the list, and at() must not be
    // called out of range.
    ASSERT_EQ(live.browserSurfaces().size(), 5);
    EXPECT_TRUE(live.browserSurfaces().at(1).isIncludedInBlocking);
    EXPECT_FALSE(live.browserSurfaces().at(0).isIncludedInBlocking);
    EXPECT_EQ(live.activity().monitorStatusLine, u"Monitoring is idle. Sign in to resume blocking."_s);
    EXPECT_FALSE(live.lastErrorMessage());
    // Neither a save nor a clock wake-up may be waiting: loading is not a change, and the stored
    // session was not taken over.
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
}

// While recovery is required, each way of changing or saving tried here must leave the stored
// bytes as they were, since they are the only copy of the user's controls.
TEST_F(FocusRuntimeState, corruptSnapshotRequiresRecoveryAndIsNeverOverwritten)
{
    // Well-formed JSON, so it gets past the parser and has to be rejected when it is decoded as a
    // snapshot.
    const QByteArray damaged = R"({"pacts": 3})";
    m_defaults.set(FocusRuntimeStore::snapshotKey.toString(), DefaultsValue::data(damaged));

    FocusRuntime &live = runtime();
    EXPECT_EQ(live.persistenceState(),
        FocusRuntimePersistenceState::recoveryRequired(FocusRuntimeSnapshotSource::CurrentLocal));
    EXPECT_EQ(live.lastErrorMessage(), u"Saved controls couldn’t be read."_s);

    // Tries the scheduled save and the immediate one; advancing 10 seconds goes far past the save
    // delay, so a save that had been scheduled would have run by now.
    live.setMonitoringEnabled(false);
    live.persistSnapshotImmediately();
    m_scheduler.advance(10);
    // The refusals differ in form: deleting returns false, saving a control throws, and activating
    // an account returns false.
    EXPECT_FALSE(live.controlEditing().deleteControl(firstID));
    EXPECT_THROW((void)live.controlEditing().saveControl(ControlDraft::initDefault(), std::nullopt),
        FocusRuntimePersistenceError);
    EXPECT_EQ(m_store->writeCount, 0);
    EXPECT_EQ(m_defaults.data(FocusRuntimeStore::snapshotKey.toString()), damaged);
    EXPECT_FALSE(live.accountActivation().activateAccountData(u"user-a"_s));
}

TEST_F(FocusRuntimeState, controlChangesTakeTheActiveControlAsGivenAndAnnounceItOnce)
{
    FocusRuntime &live = runtime();
    QSignalSpy activeChanged(&live, &FocusRuntime::activeControlIDChanged);

    // No controls and no active control is what the runtime already has, so the mutation must not
    // emit the signal.
    live.applyControlMutation({}, std::nullopt, std::nullopt, std::nullopt, now());
    EXPECT_FALSE(live.activeControlID());
    EXPECT_EQ(activeChanged.count(), 0);

    live.applyControlMutation(
        {makeControl(firstID), makeControl(secondID)}, firstID, std::nullopt, std::nullopt, now());
    EXPECT_EQ(live.activeControlID(), firstID);
    EXPECT_EQ(activeChanged.count(), 1);

    // An active control no longer listed stays active until the user picks another.
    live.applyControlMutation({makeControl(secondID)}, firstID, std::nullopt, std::nullopt, now());
    EXPECT_EQ(live.activeControlID(), firstID);
    EXPECT_EQ(activeChanged.count(), 1);
}

// The usage cursor belongs to one session. If it survived into a session with another id, time
// from before that session could be counted towards it.
TEST_F(FocusRuntimeState, sessionOfAnotherIdClearsItsUsageCursorAndARepeatedGrantChangesNothing)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID), control(secondID, {u"video.example"_s}, someTime(30, 5), Date {7.5e8})};
    stored.activeControlID = firstID;
    launchWith(quorvane::testing::withRunningSession(stored, sessionEndingAt(now().addingSeconds(60))), u"user-a"_s);
    FocusRuntime &live = runtime();
    ASSERT_EQ(live.activeSession(), sessionEndingAt(now().addingSeconds(60)));
    QSignalSpy sessionChanged(&live, &FocusRuntime::activeSessionChanged);
    // Sets the usage cursor; without this the later check that it was cleared would pass
    // trivially.
    live.usage().accountUsage(QUrl(u"https://news.example/"_s), now());
    ASSERT_TRUE(live.unlockState().lastActiveSessionUsageDate());

    const std::optional<FocusAllowedSessionRequest> request
        = quorvane::testing::requestUnlock(live, QUrl(u"https://video.example/"_s), now());
    ASSERT_TRUE(request);
    // Moves exactly to the end of the wait, before which the request is not ready. The wait is 15
    // seconds, so the first session, with 60 seconds left, is still running and is replaced rather
    // than expired.
    m_scheduler.advance(request->readyAt.secondsSince(now()));
    ASSERT_TRUE(live.unlockRequests().grantAllowedSession(*request, {u"video.example"_s}, now()));
    EXPECT_EQ(sessionChanged.count(), 1);
    // A granted session takes over the id of its request, which is how it comes to differ from the
    // session before it.
    EXPECT_EQ(live.activeSession()->id, request->id);
    EXPECT_FALSE(live.unlockState().lastActiveSessionUsageDate());

    // Granted once, the request is no longer pending: a second grant is refused and changes nothing.
    EXPECT_THROW((void)live.unlockRequests().grantAllowedSession(*request, {u"video.example"_s}, now()),
        FocusAllowedSessionGrantError);
    EXPECT_EQ(sessionChanged.count(), 1);
}

using SnapshotPersistence = FocusRuntimeFixture;

// Each change restarts the save delay. The changes fall at 0, 0.1 and 0.2 s, so the only save is
// due at 0.45 s.
TEST_F(SnapshotPersistence, burstOfChangesEndsInOneSaveOfTheLastState)
{
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    m_scheduler.advance(0.1);
    live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    m_scheduler.advance(0.1);
    live.setMonitoringEnabled(true);

    // Now at 0.44 s. A delay counted from the first change would have saved at 0.25 s already.
    m_scheduler.advance(0.24);
    EXPECT_EQ(m_store->writeCount, 0);
    m_scheduler.advance(0.01);
    m_store->waitForSaves();
    EXPECT_EQ(m_store->writeCount, 1);
    ASSERT_TRUE(storedSnapshot());
    // Monitoring was switched off and on again, so only the final value may be stored, together
    // with the browser change made in between.
    EXPECT_EQ(storedSnapshot()->settings,
        (RuntimeSettings {.isMonitoringEnabled = true, .includedBrowserIDs = {u"com.google.Chrome"_s}}));
    m_scheduler.advance(5);
    EXPECT_EQ(m_store->writeCount, 1);
}

// Runs each change twice: once plainly, which must emit its signal and cause one save, and once in
// reverse inside an AccountActivityScope, which must emit the signal but cause no save.
TEST_F(SnapshotPersistence, ownerChangesReachTheRuntimeAndOneSaveButNoneAsAccountActivity)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID)};
    stored.activeControlID = firstID;
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    // Shared by the two lambdas of the first case: change fills it and undo dereferences it, so
    // change has to run first.
    std::optional<FocusAllowedSessionRequest> request;
    const struct {
        const char *name;
        void (FocusRuntime::*signal)();
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"requests", &FocusRuntime::pendingUnlockRequestsChanged,
            [&] { request = quorvane::testing::requestUnlock(live, QUrl(u"https://news.example/"_s), now()); },
            [&] { live.unlockRequests().cancelPendingUnlock(*request); }},
        {"included_browsers", &FocusRuntime::includedBrowserIdsChanged,
            [&] { live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now()); },
            [&] { live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, true, now()); }},
        {"monitoring", &FocusRuntime::isMonitoringEnabledChanged, [&] { live.setMonitoringEnabled(false); },
            [&] { live.setMonitoringEnabled(true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changed(&live, c.signal);
        // Taken afresh in each round, because the count keeps growing over the cases.
        const int writes = m_store->writeCount;
        c.change();
        EXPECT_EQ(changed.count(), 1);
        m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
        m_store->waitForSaves();
        EXPECT_EQ(m_store->writeCount, writes + 1);
        FocusRuntimeSnapshot expected = live.makeSnapshot();
        // The stored snapshot names its account, so the owner is filled in before the two are
        // compared.
        expected.ownerUserID = u"user-a"_s;
        EXPECT_EQ(storedSnapshot(), expected);

        {
            // The scope must end before time is advanced and before the next case, whose plain
            // change has to be saved again.
            const FocusRuntime::AccountActivityScope scope(live);
            c.undo();
        }
        EXPECT_EQ(changed.count(), 2);
        // Four times the save delay, so a save wrongly scheduled by the undo would be written and
        // counted.
        m_scheduler.advance(1);
        m_store->waitForSaves();
        EXPECT_EQ(m_store->writeCount, writes + 1);
    }
}

// The state to save is captured when the save is scheduled, not when the delay runs out.
TEST_F(SnapshotPersistence, savesTheStateAsItWasWhenTheChangeWasMade)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID)};
    stored.activeControlID = firstID;
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    const QUrl page(u"https://news.example/"_s);
    // The first second of usage is handed to the save at once, the next ones only in batches.
    live.usage().recordObservedSecond(page, now());
    m_scheduler.advance(1);
    ASSERT_EQ(storedSnapshot()->dayActivity.dayRecords.size(), 1);
    ASSERT_EQ(storedSnapshot()->dayActivity.dayRecords.first().trackedSeconds, 1);

    // Schedules a save while one second is tracked; the second recorded next raises only the live
    // count to 2, and the stored count must remain 1.
    live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    // A change that schedules nothing must not slip into the save scheduled before it.
    live.usage().recordObservedSecond(page, now());
    ASSERT_EQ(live.activity().dayRecords.first().trackedSeconds, 2);
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    ASSERT_TRUE(storedSnapshot());
    EXPECT_EQ(storedSnapshot()->settings.includedBrowserIDs, QList<QString> {u"com.google.Chrome"_s});
    ASSERT_EQ(storedSnapshot()->dayActivity.dayRecords.size(), 1);
    EXPECT_EQ(storedSnapshot()->dayActivity.dayRecords.first().trackedSeconds, 1);
}

TEST_F(SnapshotPersistence, theQuittingSaveIsWrittenWhenItReturnsAfterEveryEarlierSave)
{
    // The app saves immediately on its way out; whatever the writer still has of earlier saves must not land after
    // it, and it must be on disk when it returns, as the process ends right after.
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    // Starts the earlier save without waiting for the writer, so it may still be under way when
    // the immediate save is made.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    live.persistSnapshotImmediately();

    // Read straight from the defaults, before any waitForSaves(), to prove that the data is there
    // as soon as the call returns.
    const std::optional<QByteArray> data = m_defaults.data(FocusRuntimeStore::snapshotKey.toString());
    ASSERT_TRUE(data);
    const FocusRuntimeSnapshot onDisk = FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()));
    EXPECT_EQ(onDisk.settings,
        (RuntimeSettings {.isMonitoringEnabled = false, .includedBrowserIDs = {u"com.google.Chrome"_s}}));
    // Lets leftovers of the writer land; an older save arriving late would bring Safari back and
    // break the comparison.
    m_store->waitForSaves();
    EXPECT_EQ(storedSnapshot(), onDisk);
}

// The count is 1 without waiting for the writer, and it stays 1 once the delay of the cancelled
// save has passed.
TEST_F(SnapshotPersistence, immediateSaveCancelsTheScheduledOne)
{
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    live.persistSnapshotImmediately();
    EXPECT_EQ(m_store->writeCount, 1);
    EXPECT_EQ(live.activity().lastUsagePersistenceDate, now());
    m_scheduler.advance(1);
    EXPECT_EQ(m_store->writeCount, 1);
}

// A failed write is reported but not rolled back: monitoring stays off in the live state although
// nothing was stored.
TEST_F(SnapshotPersistence, failedSaveShowsTheStoreMessageAndKeepsTheState)
{
    FocusRuntime &live = runtime();
    m_store->failsWrites = true;
    live.setMonitoringEnabled(false);
    m_scheduler.advance(1);
    // The writer hands the failure back through the event loop.
    m_store->waitForSaves();
    QCoreApplication::processEvents();
    EXPECT_EQ(live.lastErrorMessage(), u"Controls couldn’t be saved. Try again."_s);
    EXPECT_FALSE(live.isMonitoringEnabled());
}

using RuntimeClock = FocusRuntimeFixture;

TEST_F(RuntimeClock, wakesOnceAfterTheSessionEndsAndThenSleeps)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID)};
    stored.activeControlID = firstID;
    launchWith(quorvane::testing::withRunningSession(stored, sessionEndingAt(now().addingSeconds(10))), u"user-a"_s);
    FocusRuntime &live = runtime();
    ASSERT_TRUE(live.activeSession());
    // Lets a save scheduled during launch run first, so that the next due task is the clock's. It
    // was due after 10 + 0.25 s, of which 0.25 s have now passed, leaving 10.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    EXPECT_EQ(m_scheduler.nextDueIn(), std::optional<TimeInterval>(10.0));

    m_scheduler.advance(9.99);
    EXPECT_EQ(live.clockTick(), 0U);
    EXPECT_TRUE(live.activeSession());
    m_scheduler.advance(0.01);
    EXPECT_EQ(live.clockTick(), 1U);
    EXPECT_FALSE(live.activeSession());
    ASSERT_EQ(capturedEvents().size(), 1);
    EXPECT_EQ(capturedEvents().first().name, QuorvaneTelemetryEventName::AllowedSessionEnded);
    EXPECT_EQ(capturedEvents().first().properties.values.at(QuorvaneTelemetryPropertyKey::EndReason),
        QuorvaneTelemetryPropertyValue::token(u"expired"_s));

    // The end of the session is itself a change that gets saved. Once that is done nothing is left
    // to wait for, so the clock must not schedule another wake-up.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
    EXPECT_FALSE(storedSnapshot()->activeSession);
}

// The interval runs to the earliest moment still ahead, plus 0.25 s. A session contributes its
// end; a request contributes the end of its wait and, a day after that, the moment it goes stale.
TEST_F(RuntimeClock, dueMomentsOfSessionsAndRequests)
{
    const Date at = now();
    struct Case {
        const char *name;
        std::optional<FocusAllowedSession> session;
        QList<FocusAllowedSessionRequest> requests;
        // Empty when there is nothing to wake for.
        std::optional<TimeInterval> interval;
    };
    // A session already over counts as due now, giving 0 + 0.25. A request ready 0.4 s ago has
    // only its stale moment ahead: 86400 - 0.4 + 0.25 = 86399.85. With moments at 100, 40 and 20
    // s, the 20 wins and gives 20.25.
    const Case cases[] = {
        {"nothing", std::nullopt, {}, std::nullopt},
        {"session_ended_already", sessionEndingAt(at.addingSeconds(-3)), {}, 0.25},
        {"no_wait_only_stale", std::nullopt, {requestReadyAt(at, 0)}, 86400.25},
        {"ready_half_a_second_ahead", std::nullopt, {requestReadyAt(at.addingSeconds(0.5), 30)}, 0.75},
        {"ready_a_moment_ago", std::nullopt, {requestReadyAt(at.addingSeconds(-0.4), 30)}, 86399.85},
        {"earliest_wins", sessionEndingAt(at.addingSeconds(100)),
            {requestReadyAt(at.addingSeconds(40), 60), requestReadyAt(at.addingSeconds(20), 60)}, 20.25},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::optional<TimeInterval> interval = nextRuntimeClockInterval(entry.session, entry.requests, at);
        // Must stop the test on a mismatch, as the expected value is dereferenced below whenever
        // the result has one.
        ASSERT_EQ(interval.has_value(), entry.interval.has_value());
        if (interval) {
            EXPECT_NEAR(*interval, *entry.interval, 1e-6);
        }
    }
}

// One request wakes the clock twice: at the end of its wait, which leaves it pending, and a day
// later, when it is dropped and recorded as expired in its journey.
TEST_F(RuntimeClock, wakesWhenAWaitEndsAndDropsStaleRequestsADayLater)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {control(firstID, {u"news.example"_s}, someTime(30, 5, 30), Date {7.5e8})};
    stored.activeControlID = firstID;
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    const std::optional<FocusAllowedSessionRequest> waiting
        = quorvane::testing::requestUnlock(live, QUrl(u"https://news.example/"_s), now());
    ASSERT_TRUE(waiting);
    ASSERT_EQ(waiting->readyAt, now().addingSeconds(30));
    ASSERT_EQ(live.journeyEvents().size(), 1);

    m_scheduler.advance(30.25);
    EXPECT_EQ(live.clockTick(), 1U);
    EXPECT_EQ(live.pendingUnlockRequests().size(), 1);
    // The request goes stale 30 + 86400 s after it was made and the wake-up follows 0.25 s later;
    // 30.25 s have passed, so 86400 remain.
    EXPECT_NEAR(m_scheduler.nextDueIn().value_or(0), 86400.0, 1e-6);

    m_scheduler.advance(86399.99);
    EXPECT_EQ(live.pendingUnlockRequests().size(), 1);
    m_scheduler.advance(0.01);
    EXPECT_TRUE(live.pendingUnlockRequests().isEmpty());
    ASSERT_EQ(live.journeyEvents().size(), 2);
    EXPECT_EQ(live.journeyEvents().last().stage, QuorvaneJourneyStage::Expired);
    EXPECT_EQ(live.journeyEvents().last().journeyID, waiting->id);
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
}

// A request is stale at exactly 86400 seconds after it became ready, not only beyond that. The
// other one, made a second later, has been ready for 86399 seconds and has to stay.
TEST_F(RuntimeClock, staleBoundaryIsExactlyOneDayAndExpiryIsIdempotent)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID), control(secondID, {u"video.example"_s}, someTime(30, 5), Date {7.5e8})};
    stored.activeControlID = firstID;
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    const std::optional<FocusAllowedSessionRequest> stale
        = quorvane::testing::requestUnlock(live, QUrl(u"https://news.example/"_s), now());
    m_scheduler.advance(1);
    const std::optional<FocusAllowedSessionRequest> fresh
        = quorvane::testing::requestUnlock(live, QUrl(u"https://video.example/"_s), now());
    ASSERT_TRUE(stale && fresh);
    // To the moment the older request has been ready for exactly a day, before the clock's own look at it.
    m_scheduler.advance(stale->readyAt.addingSeconds(86400).secondsSince(now()));

    // The repeated call must find nothing more to expire, and the session call has no session to
    // end; the count below shows that a single expiry was recorded.
    live.unlockRequests().expireStalePendingRequests();
    live.unlockRequests().expireStalePendingRequests();
    live.unlockRequests().expireActiveSessionIfNeeded();

    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {*fresh});
    const auto expired = std::count_if(live.journeyEvents().cbegin(), live.journeyEvents().cend(),
        [](const QuorvaneJourneyEvent &event) { return event.stage == QuorvaneJourneyStage::Expired; });
    EXPECT_EQ(expired, 1);
}

// The runtime reports what the login service says rather than what was asked for: after a refused
// request for true it reads false and shows the service's message.
TEST_F(FocusRuntimeState, loginItemFollowsTheServiceAndShowsItsFailure)
{
    FocusRuntime &live = runtime();
    QSignalSpy changed(&live, &FocusRuntime::launchesAtLoginChanged);
    live.setLaunchesAtLogin(true);
    EXPECT_TRUE(live.launchesAtLogin());
    EXPECT_EQ(changed.count(), 1);

    m_loginItem->setStatus(LoginItemStatus::RequiresApproval);
    m_loginItem->setFailure(LoginItemError(LoginItemError::Case::Refused));
    live.setLaunchesAtLogin(true);
    EXPECT_FALSE(live.launchesAtLogin());
    EXPECT_EQ(live.lastErrorMessage(), LoginItemError(LoginItemError::Case::Refused).message());
}

// The request to resume is remembered: made before sign-in it starts nothing, but it takes effect
// when an account becomes live, and again after the account state was cleared, without a second
// call.
TEST_F(FocusRuntimeState, launchWorkRunsOnceAnAccountIsLive)
{
    FocusRuntime &live = runtime();
    live.resumeLaunchActivities();
    EXPECT_FALSE(live.browserEnforcement().isMonitoringRunning());
    signIn(u"user-a"_s);
    EXPECT_TRUE(live.browserEnforcement().isMonitoringRunning());
    live.accountActivation().clearAccountScopedState();
    EXPECT_FALSE(live.browserEnforcement().isMonitoringRunning());
    signIn(u"user-a"_s);
    EXPECT_TRUE(live.browserEnforcement().isMonitoringRunning()) << "the next account's launch work runs again";
}

} // namespace
} // namespace quorvane
