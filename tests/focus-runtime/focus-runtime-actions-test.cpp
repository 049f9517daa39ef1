/*
 * Drives the runtime through its own operations (making, granting and stopping unlock requests,
 * deleting a control) and checks that live state, stored snapshot, signals and telemetry agree. A
 * test usually obtains a request from the runtime, moves the scheduler's clock to the request's
 * ready time, grants it, and then reads the results back from both the runtime and the store. The
 * rule behind the save tests is that a change reaches the store before it is published, so a
 * failing store must leave the live state untouched. Time moves only when a test advances the
 * scheduler, which is why dates can be compared for equality.
 */
#include "focus-runtime-fixture.h"

#include "focus-runtime/runtime/unlock-state/focus-allowed-session-grant-error.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Requests come from the runtime instead of being filled in by hand, because a grant is accepted
// only while it matches a request the runtime itself holds as pending.
class RuntimeActions : public TwoControlsFixture {
protected:
    /// The request of a Chrome tab on `url`, made by the unlock requests and waited out.
    [[nodiscard]] FocusAllowedSessionRequest readyRequest(
        const QUrl &url = QUrl(u"https://news.example/article"_s), std::optional<BrowserTabAddress> tab = std::nullopt)
    {
        const std::optional<FocusAllowedSessionRequest> request
            = quorvane::testing::requestUnlock(runtime(), url, now(), SupportedBrowser::GoogleChrome, std::move(tab));
        // EXPECT is used because googletest's fatal assertions cannot return from a function with
        // a result. A missing request is recorded as a failure and the caller gets an empty one.
        EXPECT_TRUE(request) << url.toString().toStdString();
        if (!request)
            return {};
        // A request that is ready at once must not advance the clock, since the difference would
        // then be zero or negative.
        if (now() < request->readyAt)
            m_scheduler.advance(request->readyAt.secondsSince(now()));
        return *request;
    }

    /// Ends the running session and drops the pending requests, through the runtime's own operations.
    void clearUnlockState()
    {
        FocusRuntime &live = runtime();
        // Stopping writes to the store, so callers must have writes working before they call this.
        if (live.activeSession())
            live.unlockRequests().stopAllowedSession();
        for (const FocusAllowedSessionRequest &request : live.pendingUnlockRequests())
            live.unlockRequests().removePendingUnlockRequest(request.id);
    }

    /// The live state that a failed save must leave as it was.
    struct LiveState {
        QList<Control> controls;
        std::optional<QUuid> activeControlID;
        std::optional<FocusAllowedSession> activeSession;
        QList<FocusAllowedSessionRequest> requests;
        QList<DayRecord> dayRecords;
        QList<QuorvaneJourneyEvent> journeyEvents;
        QList<QuorvaneAllowedSessionEvidence> evidence;
        // Compares every field above, so a single EXPECT_EQ covers the whole state and a field
        // added to the struct joins the check by itself.
        friend bool operator==(const LiveState &, const LiveState &) = default;
    };

    // The fields are filled by position. One added at the end of LiveState but not here would be
    // default-initialised on both sides and compare equal without checking anything.
    [[nodiscard]] LiveState liveState()
    {
        FocusRuntime &live = runtime();
        return LiveState {live.controls(), live.activeControlID(), live.activeSession(), live.pendingUnlockRequests(),
            live.activity().dayRecords, live.journeyEvents(), live.allowedSessionEvidence()};
    }
};

// Each case prepares with a working store, records the state, then acts with a failing one. The
// operations report failure differently: deleting returns false, granting throws, and stopping
// returns nothing and leaves only the error message.
TEST_F(RuntimeActions, changesAreSavedBeforeTheyAreShownAndAFailedSaveShowsNothing)
{
    // Shared by reference between a case's two steps: the grant case's preparation fills it in and
    // its act then grants it.
    FocusAllowedSessionRequest request;
    struct Case {
        const char *name;
        std::function<void(FocusRuntime &)> prepare;
        std::function<void(FocusRuntime &)> act;
    };
    const Case cases[] = {
        {"control_change", [](FocusRuntime &) {},
            [](FocusRuntime &live) { EXPECT_FALSE(live.controlEditing().deleteControl(secondID)); }},
        {"grant", [&](FocusRuntime &) { request = readyRequest(); },
            [&](FocusRuntime &live) {
                EXPECT_THROW((void)live.unlockRequests().grantAllowedSession(request, {u"news.example"_s}, now()),
                    FocusRuntimePersistenceError);
            }},
        {"stop_session",
            [&](FocusRuntime &live) {
                request = readyRequest();
                // A failure here leaves only the lambda, not the test, so the case would carry on
                // without a running session.
                ASSERT_TRUE(live.unlockRequests().grantAllowedSession(request, {u"news.example"_s}, now()));
            },
            [](FocusRuntime &live) { live.unlockRequests().stopAllowedSession(); }},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        FocusRuntime &live = runtime();
        // The previous case left the store failing. Writes have to work again before the clean-up,
        // which itself saves what it removes.
        m_store->failsWrites = false;
        clearUnlockState();
        entry.prepare(live);
        // Runs whatever the preparation left due within a second, so that it cannot be taken for
        // an effect of the failed act.
        m_scheduler.advance(1);
        const LiveState before = liveState();
        const std::optional<FocusRuntimeSnapshot> storedBefore = storedSnapshot();
        // The spies are made after the preparation, whose own signals would otherwise be counted.
        QSignalSpy controlsChanged(&live, &FocusRuntime::controlsChanged);
        QSignalSpy sessionChanged(&live, &FocusRuntime::activeSessionChanged);
        QSignalSpy requestsChanged(&live, &FocusRuntime::pendingUnlockRequestsChanged);

        m_store->failsWrites = true;
        entry.act(live);
        // Gives a late publication the chance to happen before the state is compared; without it
        // only immediate changes would be caught.
        m_scheduler.advance(1);

        EXPECT_EQ(liveState(), before);
        EXPECT_EQ(storedSnapshot(), storedBefore);
        // No count can be negative, so a sum of zero means that none of the three signals was
        // sent.
        EXPECT_EQ(controlsChanged.count() + sessionChanged.count() + requestsChanged.count(), 0);
    }
    // Holds the message of the last case, so stop_session has to stay at the end of the table.
    EXPECT_EQ(runtime().lastErrorMessage(), u"The Allowed session could not be stopped. Please try again."_s);
}

// The snapshot is read inside the slot, at the moment of the signal. Reading it after the deletion
// would also pass if the save came second.
TEST_F(RuntimeActions, publishedControlsAreAlreadyStored)
{
    FocusRuntime &live = runtime();
    std::optional<FocusRuntimeSnapshot> storedAtSignal;
    QObject::connect(&live, &FocusRuntime::controlsChanged, &live, [&] { storedAtSignal = storedSnapshot(); });

    ASSERT_TRUE(live.controlEditing().deleteControl(secondID));

    // Stays empty if the signal never came, which would make the reads below invalid.
    ASSERT_TRUE(storedAtSignal);
    EXPECT_EQ(storedAtSignal->controls, live.controls());
    EXPECT_EQ(storedAtSignal->ownerUserID, u"user-a"_s);
}

TEST_F(RuntimeActions, failedSaveOfTheAccountsOwnCopyIsShown)
{
    FocusRuntime &live = runtime();
    // An older combined archive that cannot be read makes every save of the account's copy fail.
    m_defaults.set(FocusRuntimeStore::accountDataArchiveKey.toString(), DefaultsValue::data("not an archive"));

    // Deleting still succeeds, because the runtime's snapshot is saved and only the additional
    // copy of the account fails. That failure shows in the error message and not in the result.
    ASSERT_TRUE(live.controlEditing().deleteControl(secondID));

    EXPECT_EQ(storedSnapshot()->controls, live.controls());
    EXPECT_EQ(live.lastErrorMessage(), u"Your account’s copy of your controls couldn’t be saved. Try again."_s);
}

TEST_F(RuntimeActions, grantStartsTheSessionWithItsRecords)
{
    FocusRuntime &live = runtime();
    // Over the limit of a control that allows no time, two tabs of one site wait out one long wait together.
    Control strict = control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule(), Date {7.5e8});
    // The long wait is what lets the second tab join the first one's wait further down.
    strict.unlockMethod = QuorvaneOverrideMethod::LongWait;
    live.applyControlMutation({strict, live.controls().at(1)}, firstID, std::nullopt, std::nullopt, now());
    const QUrl article(u"https://news.example/article"_s);
    const std::optional<FocusAllowedSessionRequest> request = quorvane::testing::requestUnlock(
        live, article, now(), SupportedBrowser::GoogleChrome, BrowserTabAddress {.window = 1, .tab = 1});
    ASSERT_TRUE(request);
    // The wait has to begin before the second tab asks, or there would be no running wait for it
    // to join.
    ASSERT_TRUE(live.unlockRequests().beginTimedWait(*request, now()).ok);
    const std::optional<FocusAllowedSessionRequest> twin = quorvane::testing::requestUnlock(
        live, article, now(), SupportedBrowser::GoogleChrome, BrowserTabAddress {.window = 1, .tab = 2});
    ASSERT_TRUE(twin);
    // The second tab gets a request of its own that points at the first request as the owner of
    // the wait.
    ASSERT_EQ(twin->timedWaitID, request->id);
    const FocusAllowedSessionRequest unrelated
        = readyRequest(QUrl(u"https://video.example/"_s), BrowserTabAddress {.window = 1, .tab = 3});
    // Read again from the runtime because `request` was copied before the wait began, and the
    // clock must reach the ready time of the live copy.
    const FocusAllowedSessionRequest waited = live.pendingUnlockRequests().first();
    ASSERT_EQ(waited.id, request->id);
    m_scheduler.advance(waited.readyAt.secondsSince(now()));
    // Counted after all requests are made, so the two events expected below belong to the grant
    // alone.
    const qsizetype journeyBefore = live.journeyEvents().size();

    ASSERT_TRUE(live.unlockRequests().grantAllowedSession(waited, {u"news.example"_s}, now()));

    ASSERT_TRUE(live.activeSession());
    // Minutes to seconds: a session of 5 minutes would give 300.
    const double granted = static_cast<double>(waited.sessionMinutes) * 60.0;
    // The session takes over the id of the request it was granted for, which ties the two together
    // in later checks.
    EXPECT_EQ(live.activeSession()->id, request->id);
    EXPECT_EQ(live.activeSession()->endsAt, now().addingSeconds(granted));
    // The grant removes the twin that shared the wait along with the granted request, but leaves
    // the request for the other site.
    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {unrelated});
    ASSERT_EQ(live.allowedSessionEvidence().size(), 1);
    EXPECT_EQ(live.allowedSessionEvidence().first().grantedDuration, granted);
    ASSERT_EQ(live.journeyEvents().size(), journeyBefore + 2);
    // The order matters: the requirement is recorded as completed before the session is recorded
    // as started.
    EXPECT_EQ(live.journeyEvents().at(journeyBefore).stage, QuorvaneJourneyStage::RequirementCompleted);
    EXPECT_EQ(live.journeyEvents().at(journeyBefore + 1).stage, QuorvaneJourneyStage::AllowedSessionStarted);
    // Day records are kept per control and day, with the day taken in Berlin time and not in the
    // time zone of the machine.
    const DayRecord *today
        = DayRecord::find(live.activity().dayRecords, firstID, QuorvaneDayKey::string(now(), berlin()));
    ASSERT_TRUE(today);
    // Two tabs waited, yet one session was granted, so both counters rise by one.
    EXPECT_EQ(today->grantedSessionCount, 1);
    EXPECT_EQ(today->overLimitUnlockCount, 1);
    EXPECT_EQ(storedSnapshot()->activeSession, live.activeSession());

    // Granting it again finds no pending request; a pending copy of the running session's request changes nothing.
    const auto again = errorOf<FocusAllowedSessionGrantError>(
        [&] { (void)live.unlockRequests().grantAllowedSession(waited, {u"news.example"_s}, now()); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->errorCase(), FocusAllowedSessionGrantError::Case::StaleRequest);
}

TEST_F(RuntimeActions, grantRefusesRequestsThatNoLongerFit)
{
    FocusRuntime &live = runtime();
    struct Case {
        const char *name;
        std::function<void(FocusAllowedSessionRequest &)> change;
        QList<QString> domains;
    };
    // Each case spoils one thing, and all of them end in the same StaleRequest error. The first
    // sets the ready time 0.4 seconds ahead, which would vanish if it were rounded to whole
    // seconds.
    const Case cases[] = {
        {"not_ready", [&](FocusAllowedSessionRequest &r) { r.readyAt = now().addingSeconds(0.4); },
            {u"news.example"_s}},
        {"no_way_out",
            [](FocusAllowedSessionRequest &r) {
                r.kind = QuorvaneInterruptionFlowKind::OverLimit;
                r.unlockMethod = QuorvaneOverrideMethod::NoWayOut;
            },
            {u"news.example"_s}},
        {"no_domains", [](FocusAllowedSessionRequest &) {}, {}},
        {"missing_control",
            [](FocusAllowedSessionRequest &r) {
                // One source control still exists and the other does not: a single missing one is
                // enough to refuse the grant.
                r.sourceControlIDs = {firstID, QUuid::createUuid()};
            },
            {u"news.example"_s}},
        {"plan_changed", [](FocusAllowedSessionRequest &r) { r.sessionMinutes = 15; }, {u"news.example"_s}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        // A copy of the tab's own pending request, changed after it was made.
        FocusAllowedSessionRequest request = readyRequest();
        entry.change(request);
        const auto error = errorOf<FocusAllowedSessionGrantError>(
            [&] { (void)live.unlockRequests().grantAllowedSession(request, entry.domains, now()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), FocusAllowedSessionGrantError::Case::StaleRequest);
        // The next case depends on this too, since a session left running would change the plan
        // its new request is made from.
        EXPECT_FALSE(live.activeSession());
    }
}

TEST_F(RuntimeActions, grantThatReplacesARunningSessionEndsItsEvidenceThen)
{
    FocusRuntime &live = runtime();
    const FocusAllowedSessionRequest first = readyRequest();
    ASSERT_TRUE(live.unlockRequests().grantAllowedSession(first, {u"news.example"_s}, now()));
    // Separates the first session's start from its end, so that the two dates cannot be confused.
    m_scheduler.advance(60);

    // While a session runs the plan reports it, so the replacing request comes from the other control.
    const FocusAllowedSessionRequest second = readyRequest(QUrl(u"https://video.example/"_s));
    // Guards the setup: a request from the first control would not test a replacement by another
    // one.
    ASSERT_EQ(second.sourceControlIDs, QList<QUuid> {secondID});
    ASSERT_TRUE(live.unlockRequests().grantAllowedSession(second, {u"video.example"_s}, now()));

    EXPECT_EQ(live.activeSession()->id, second.id);
    ASSERT_EQ(live.allowedSessionEvidence().size(), 2);
    // The replaced session ends at the moment of the second grant, since the clock has not moved
    // after it. Evidence is listed oldest first.
    EXPECT_EQ(live.allowedSessionEvidence().at(0).endedEarlyAt, std::optional<Date>(now()));
    EXPECT_FALSE(live.allowedSessionEvidence().at(1).endedEarlyAt);
}

TEST_F(RuntimeActions, stoppingASessionEndsItsEvidenceEarly)
{
    FocusRuntime &live = runtime();
    const FocusAllowedSessionRequest request = readyRequest();
    ASSERT_TRUE(live.unlockRequests().grantAllowedSession(request, {u"news.example"_s}, now()));
    m_scheduler.advance(30);

    live.unlockRequests().stopAllowedSession();

    EXPECT_FALSE(live.activeSession());
    EXPECT_EQ(live.allowedSessionEvidence().first().endedEarlyAt, std::optional<Date>(now()));
    EXPECT_EQ(storedSnapshot()->dayActivity.allowedSessionEvidence, live.allowedSessionEvidence());
    EXPECT_FALSE(storedSnapshot()->activeSession);
    // Taking the last element of an empty list is invalid, so the test stops here if nothing was
    // captured.
    ASSERT_FALSE(capturedEvents().isEmpty());
    EXPECT_EQ(capturedEvents().last().properties.values.at(QuorvaneTelemetryPropertyKey::EndReason),
        QuorvaneTelemetryPropertyValue::token(u"user_ended"_s));
    // Lets the full delay of the postponed snapshot save pass, so that it no longer counts among
    // the pending work checked below.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    // Only the monitoring loop's pause between two ticks is left.
    EXPECT_EQ(m_scheduler.pendingCount(), live.browserEnforcement().isMonitoringRunning() ? 1U : 0U);
}

} // namespace
} // namespace quorvane
