#include "focus-runtime-fixture.h"
#include "runtime-seeding.h"

#include "focus-runtime/runtime/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-clock.h"

#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

Control makeControl(const QUuid &id, double createdAt = 7.5e8)
{
    return control(id, {u"news.example"_s}, someTime(30, 5), Date {createdAt});
}

FocusAllowedSession sessionEndingAt(Date endsAt, const QUuid &id = sessionID)
{
    return FocusAllowedSession {.id = id,
        .startedAt = endsAt.addingSeconds(-300),
        .endsAt = endsAt,
        .controlIDs = {firstID},
        .allowedDomains = {u"news.example"_s},
        .sourceDomain = u"news.example"_s};
}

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

TEST_F(FocusRuntimeState, startsEmptyWithStoredSettingsAndNothingDue)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {makeControl(firstID)};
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
    ASSERT_EQ(live.browserSurfaces().size(), 5);
    EXPECT_TRUE(live.browserSurfaces().at(1).isIncludedInBlocking);
    EXPECT_FALSE(live.browserSurfaces().at(0).isIncludedInBlocking);
    EXPECT_EQ(live.activity().monitorStatusLine, u"Monitoring is idle. Sign in to resume blocking."_s);
    EXPECT_FALSE(live.lastErrorMessage());
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
}

TEST_F(FocusRuntimeState, corruptSnapshotRequiresRecoveryAndIsNeverOverwritten)
{
    const QByteArray damaged = R"({"pacts": 3})";
    m_defaults.set(FocusRuntimeStore::snapshotKey.toString(), DefaultsValue::data(damaged));

    FocusRuntime &live = runtime();
    EXPECT_EQ(live.persistenceState(),
        FocusRuntimePersistenceState::recoveryRequired(FocusRuntimeSnapshotSource::CurrentLocal));
    EXPECT_EQ(live.lastErrorMessage(), u"Saved controls couldn’t be read."_s);

    live.setMonitoringEnabled(false);
    live.persistSnapshotImmediately();
    m_scheduler.advance(10);
    EXPECT_FALSE(live.controlEditing().deleteControl(firstID));
    EXPECT_THROW((void)live.controlEditing().saveControl(ControlDraft::initDefault(), std::nullopt),
        FocusRuntimePersistenceError);
    EXPECT_EQ(m_store->writeCount, 0);
    EXPECT_EQ(m_defaults.data(FocusRuntimeStore::snapshotKey.toString()), damaged);
    EXPECT_FALSE(live.accountActivation().activateAccountData(u"user-a"_s));
}

TEST_F(FocusRuntimeState, assigningControlsRepairsOnlyAnAbsentActiveControl)
{
    FocusRuntime &live = runtime();
    QSignalSpy activeChanged(&live, &FocusRuntime::activeControlIDChanged);

    quorvane::testing::seedRuntime(live, [&](auto &state) { state.controls = {}; });
    EXPECT_FALSE(live.activeControlID());
    EXPECT_EQ(activeChanged.count(), 0);

    quorvane::testing::seedRuntime(live, [&](auto &state) {
        state.controls = {makeControl(firstID), makeControl(secondID)};
    });
    EXPECT_EQ(live.activeControlID(), firstID);
    EXPECT_EQ(activeChanged.count(), 1);

    quorvane::testing::seedRuntime(live, [&](auto &state) { state.controls = {makeControl(secondID)}; });
    EXPECT_EQ(live.activeControlID(), firstID);
    EXPECT_EQ(activeChanged.count(), 1);
}

TEST_F(FocusRuntimeState, sessionOfAnotherIdClearsItsUsageCursorAndEqualValuesEmitNothing)
{
    FocusRuntime &live = runtime();
    QSignalSpy sessionChanged(&live, &FocusRuntime::activeSessionChanged);
    const FocusAllowedSession session = sessionEndingAt(now().addingSeconds(60));

    quorvane::testing::seedRuntime(live, [&](auto &state) { state.activeSession = session; });
    quorvane::testing::seedRuntime(live, [&](auto &state) { state.activeSession = session; });
    EXPECT_EQ(sessionChanged.count(), 1);
    quorvane::testing::seedRuntime(
        live, [&](auto &state) { state.activeSession = sessionEndingAt(now().addingSeconds(60), secondID); });
    EXPECT_EQ(sessionChanged.count(), 2);
    EXPECT_FALSE(live.unlockState().lastActiveSessionUsageDate());
}

using SnapshotPersistence = FocusRuntimeFixture;

TEST_F(SnapshotPersistence, burstOfChangesEndsInOneSaveOfTheLastState)
{
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    m_scheduler.advance(0.1);
    live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    m_scheduler.advance(0.1);
    live.setMonitoringEnabled(true);

    m_scheduler.advance(0.24);
    EXPECT_EQ(m_store->writeCount, 0);
    m_scheduler.advance(0.01);
    m_store->waitForSaves();
    EXPECT_EQ(m_store->writeCount, 1);
    ASSERT_TRUE(storedSnapshot());
    EXPECT_EQ(storedSnapshot()->settings,
        (RuntimeSettings {.isMonitoringEnabled = true, .includedBrowserIDs = {u"com.google.Chrome"_s}}));
    m_scheduler.advance(5);
    EXPECT_EQ(m_store->writeCount, 1);
}

TEST_F(SnapshotPersistence, ownerChangesReachTheRuntimeAndOneSaveButNoneAsAccountActivity)
{
    FocusRuntime &live = runtime();
    const struct {
        const char *name;
        void (FocusRuntime::*signal)();
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"controls", &FocusRuntime::controlsChanged,
            [&] { live.controlList().commit({makeControl(firstID)}, firstID, std::nullopt); },
            [&] { live.controlList().commit({}, std::nullopt, std::nullopt); }},
        {"session", &FocusRuntime::activeSessionChanged,
            [&] { live.unlockState().setActiveSession(sessionEndingAt(now().addingSeconds(60))); },
            [&] { live.unlockState().setActiveSession(std::nullopt); }},
        {"day_activity", &FocusRuntime::dailyScoreIneligibleDayKeysChanged,
            [&] { live.dayActivity().setDailyScoreIneligibleDayKeys({u"2025-03-30"_s}); },
            [&] { live.dayActivity().setDailyScoreIneligibleDayKeys({}); }},
        {"browsers", &FocusRuntime::isMonitoringEnabledChanged, [&] { live.browsers().setMonitoringEnabled(false); },
            [&] { live.browsers().setMonitoringEnabled(true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changed(&live, c.signal);
        const int writes = m_store->writeCount;
        c.change();
        EXPECT_EQ(changed.count(), 1);
        m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
        m_store->waitForSaves();
        EXPECT_EQ(m_store->writeCount, writes + 1);
        ASSERT_TRUE(storedSnapshot());
        EXPECT_EQ(storedSnapshot(), live.makeSnapshot());

        {
            const FocusRuntime::AccountActivityScope scope(live);
            c.undo();
        }
        EXPECT_EQ(changed.count(), 2);
        m_scheduler.advance(1);
        m_store->waitForSaves();
        EXPECT_EQ(m_store->writeCount, writes + 1);
    }
}

TEST_F(SnapshotPersistence, savesTheStateAsItWasWhenTheChangeWasMade)
{
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    // A change that schedules nothing must not slip into the save scheduled before it.
    quorvane::testing::seedRuntime(
        live, [&](auto &state) { state.frictionPreference = QuorvaneFrictionPreference {}; });
    m_scheduler.advance(1);
    ASSERT_TRUE(storedSnapshot());
    EXPECT_FALSE(storedSnapshot()->frictionPreference);
}

TEST_F(SnapshotPersistence, theQuittingSaveIsWrittenWhenItReturnsAfterEveryEarlierSave)
{
    // The app saves immediately on its way out; whatever the writer still has of earlier saves must not land after
    // it, and it must be on disk when it returns, as the process ends right after.
    FocusRuntime &live = runtime();
    live.setMonitoringEnabled(false);
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    live.browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    live.persistSnapshotImmediately();

    const std::optional<QByteArray> data = m_defaults.data(FocusRuntimeStore::snapshotKey.toString());
    ASSERT_TRUE(data);
    const FocusRuntimeSnapshot onDisk = FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()));
    EXPECT_EQ(onDisk.settings,
        (RuntimeSettings {.isMonitoringEnabled = false, .includedBrowserIDs = {u"com.google.Chrome"_s}}));
    m_store->waitForSaves();
    EXPECT_EQ(storedSnapshot(), onDisk);
}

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
    FocusRuntime &live = runtime();
    quorvane::testing::seedRuntime(
        live, [&](auto &state) { state.activeSession = sessionEndingAt(now().addingSeconds(10)); });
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

    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
    EXPECT_FALSE(storedSnapshot()->activeSession);
}

TEST_F(RuntimeClock, dueMomentsOfSessionsAndRequests)
{
    const Date at = now();
    struct Case {
        const char *name;
        std::optional<FocusAllowedSession> session;
        QList<FocusAllowedSessionRequest> requests;
        std::optional<TimeInterval> interval;
    };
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
        ASSERT_EQ(interval.has_value(), entry.interval.has_value());
        if (interval) {
            EXPECT_NEAR(*interval, *entry.interval, 1e-6);
        }
    }
}

TEST_F(RuntimeClock, wakesWhenAWaitEndsAndDropsStaleRequestsADayLater)
{
    FocusRuntime &live = runtime();
    const FocusAllowedSessionRequest waiting = requestReadyAt(now().addingSeconds(30), 30);
    quorvane::testing::seedRuntime(live, [&](auto &state) { state.pendingUnlockRequests = {waiting}; });

    m_scheduler.advance(30.25);
    EXPECT_EQ(live.clockTick(), 1U);
    EXPECT_EQ(live.pendingUnlockRequests().size(), 1);
    EXPECT_NEAR(m_scheduler.nextDueIn().value_or(0), 86400.0, 1e-6);

    m_scheduler.advance(86399.99);
    EXPECT_EQ(live.pendingUnlockRequests().size(), 1);
    m_scheduler.advance(0.01);
    EXPECT_TRUE(live.pendingUnlockRequests().isEmpty());
    ASSERT_EQ(live.journeyEvents().size(), 1);
    EXPECT_EQ(live.journeyEvents().first().stage, QuorvaneJourneyStage::Expired);
    EXPECT_EQ(live.journeyEvents().first().journeyID, waiting.id);
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
}

TEST_F(RuntimeClock, staleBoundaryIsExactlyOneDayAndExpiryIsIdempotent)
{
    FocusRuntime &live = runtime();
    const FocusAllowedSessionRequest stale = requestReadyAt(now().addingSeconds(-86400), 0);
    const FocusAllowedSessionRequest fresh = requestReadyAt(now().addingSeconds(-86399), 0);
    quorvane::testing::seedRuntime(live, [&](auto &state) { state.pendingUnlockRequests = {stale, fresh}; });

    live.unlockRequests().expireStalePendingRequests();
    live.unlockRequests().expireStalePendingRequests();
    live.unlockRequests().expireActiveSessionIfNeeded();

    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {fresh});
    EXPECT_EQ(live.journeyEvents().size(), 1);
}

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
