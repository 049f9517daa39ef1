/*
 * Follows unlock requests from a blocked tab to a session, a cancellation or a refusal. A test
 * starts the runtime with some controls, obtains a request through blocked() and acts on it
 * through unlockRequests(), through perform(), or through an app URL. Waits pass by advancing
 * m_scheduler. The outcome is read from the response, the pending list, the last error message,
 * the journey events, the captured telemetry and the log. Applying a new list of controls midway
 * shows what happens to requests composed under the old one.
 */
#include "unlock-flow-fixture.h"

#include "browser-monitoring/automation/browser-automation-error.h"
#include "browser-monitoring/unlock/unlock-telemetry-properties.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "runtime-seeding.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Kind = QuorvaneInterruptionActionKind;
using Response = QuorvaneInterruptionActionResponse;
using Reason = QuorvaneInterruptionFailureReason;

// Reused for the replacement controls as well, so applyControlMutation changes the control that
// existing requests refer to and does not bring in an unrelated one.
const QUuid newsID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUrl articleURL(u"https://news.example/article"_s);

/// Some time a day behind a 15-second wait, 5-minute sessions, unlocked over the limit by a partner's code.
Control frictionControl(QuorvaneControlOpeningRule rule = someTime(30, 5))
{
    return control(newsID, {u"news.example"_s}, std::move(rule), Date {7.5e8});
}

// The code stays empty unless a test passes one, which only the partner code action does here.
QuorvaneInterruptionActionRequest action(Kind kind, const QUuid &requestID, std::optional<QString> code = {})
{
    return QuorvaneInterruptionActionRequest {.kind = kind, .requestID = requestID, .partnerCode = std::move(code)};
}

// Takes the query as raw text so that tests can build malformed ones.
QUrl appURL(const QString &query)
{
    return QUrl(u"quorvane://interruption/action?"_s + query);
}

// Shortcuts over the shared fixture for obtaining a request, performing an action and filtering
// what was recorded. They are protected because each TEST_F body is compiled as a subclass of this
// class.
class UnlockRuntime : public UnlockFlowFixture {
protected:
    // Blocks a tab and expects a newly composed request. Where an existing request should be
    // reused this reports a failure, so such tests call blockTab themselves and look at
    // createdRequest.
    [[nodiscard]] FocusAllowedSessionRequest blocked(
        const QUrl &url = articleURL, const std::optional<BrowserTabAddress> &address = chromeTab())
    {
        const std::optional<PendingUnlockResolution> resolution = blockTab(url, address);
        EXPECT_TRUE(resolution && resolution->createdRequest);
        // An empty request keeps the test going after the failure above, where dereferencing an
        // empty optional would be undefined.
        return resolution ? resolution->request : FocusAllowedSessionRequest {};
    }

    // Performs the action as the endpoint does and waits for the task to finish, so the response
    // and its side effects can be checked on the next line. The cancellation token is fresh and is
    // never cancelled.
    Response perform(const QuorvaneInterruptionActionRequest &request)
    {
        return testing::awaitTask(
            unlockRuntime().unlockRequests().performInterruptionAction(request, false, CancellationToken {}));
    }

    // Keeps the order of capture, so tests may address the events by position.
    [[nodiscard]] QList<QuorvaneTelemetryEvent> eventsNamed(QuorvaneTelemetryEventName name) const
    {
        QList<QuorvaneTelemetryEvent> found;
        for (const QuorvaneTelemetryEvent &event : capturedEvents()) {
            if (event.name == name)
                found.append(event);
        }
        return found;
    }

    [[nodiscard]] QList<QuorvaneTelemetryException> capturedExceptions() const
    {
        QList<QuorvaneTelemetryException> exceptions;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
            // The payload is a variant. get_if gives null for a record of another kind, and that
            // record is passed over.
            if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Exception>(&record.payload))
                exceptions.append(captured->exception);
        }
        return exceptions;
    }

    // A journey carries the id of its request, so counting by id and stage tells one tab's journey
    // from another's.
    [[nodiscard]] qsizetype journeyCount(const QUuid &requestID, QuorvaneJourneyStage stage) const
    {
        // Held in one local list so that both iterators belong to the same container.
        const QList<QuorvaneJourneyEvent> events = m_runtime->journeyEvents();
        return std::count_if(events.cbegin(), events.cend(),
            [&](const QuorvaneJourneyEvent &event) { return event.journeyID == requestID && event.stage == stage; });
    }
};

// A request is reused for the same tab id and page as long as the plan still offers the same
// thing. Otherwise a new one is composed, and the old one is not thrown away.
TEST_F(UnlockRuntime, sameTabReusesItsRequestUntilThePlanChanges)
{
    start({frictionControl()});
    FocusRuntime &live = unlockRuntime();
    // Created before the first block, so the signal for the first request is counted too.
    QSignalSpy requested(&live, &FocusRuntime::pendingUnlockRequested);

    const FocusAllowedSessionRequest first = blocked();
    EXPECT_EQ(first.kind, QuorvaneInterruptionFlowKind::Normal);
    EXPECT_EQ(first.readyAt, first.createdAt.addingSeconds(15));
    EXPECT_EQ(live.activeControlID(), newsID);

    // The tab moved to another window: positions play no part, Chrome's own ids do.
    BrowserTabAddress moved = chromeTab();
    // Only the positions change; the window and tab ids stay those of chromeTab().
    moved.window = 3;
    moved.tab = 7;
    const std::optional<PendingUnlockResolution> again = blockTab(articleURL, moved);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->createdRequest);
    EXPECT_EQ(again->request, first);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(journeyCount(first.id, QuorvaneJourneyStage::Requested), 1);

    const struct {
        const char *name;
        std::optional<BrowserTabAddress> address;
        QUrl url;
    } fresh[] = {
        {"another tab", chromeTab(u"10"_s), articleURL},
        {"another page of the site", chromeTab(), QUrl(u"https://news.example/other"_s)},
        {"no tab id", BrowserTabAddress {.window = 1, .tab = 2, .processIdentifier = 412}, articleURL},
        {"no tab id again", BrowserTabAddress {.window = 1, .tab = 2, .processIdentifier = 412}, articleURL},
    };
    for (const auto &tab : fresh) {
        SCOPED_TRACE(tab.name);
        // The two rows without a tab id are identical, yet the second must also get a new request:
        // without an id there is nothing to recognise the tab by.
        const std::optional<PendingUnlockResolution> resolution = blockTab(tab.url, tab.address);
        ASSERT_TRUE(resolution.has_value());
        EXPECT_TRUE(resolution->createdRequest);
        EXPECT_NE(resolution->request.id, first.id);
    }
    // One signal for the first request and one for each of the four fresh ones; the reused request
    // added none.
    EXPECT_EQ(requested.count(), 5);

    // Longer sessions: the old request no longer offers what the plan would, but stays pending.
    Control longer = frictionControl(someTime(30, 10));
    // Same control id, but sessions of 10 minutes where they were 5, so the pending request no
    // longer matches the plan.
    live.applyControlMutation({longer}, newsID, std::nullopt, std::nullopt, now());
    const FocusAllowedSessionRequest replaced = blocked();
    EXPECT_NE(replaced.id, first.id);
    EXPECT_EQ(replaced.sessionMinutes, 10);
    EXPECT_TRUE(std::any_of(live.pendingUnlockRequests().cbegin(), live.pendingUnlockRequests().cend(),
        [&](const FocusAllowedSessionRequest &pending) { return pending.id == first.id; }));
}

TEST_F(UnlockRuntime, requestOfADeletedControlIsNotPrepared)
{
    start({frictionControl()});
    FocusRuntime &live = unlockRuntime();
    const std::optional<RuntimePlan> plan
        = RuntimePlan::evaluate(live.controls(), live.activity().dayRecords, std::nullopt, articleURL, now(), berlin());
    ASSERT_TRUE(plan.has_value());
    BrowserBlockMatch match = *live.browserEnforcement().blockMatch(articleURL, *plan);
    // A random id that belongs to no control, as if the control had gone between matching and
    // composing. The plan and the rest of the match stay valid, so the id is the sole cause of the
    // refusal.
    match.controlID = QUuid::createUuid();

    // Besides returning nothing, the refusal must add no pending request and must leave a message
    // for the app to show.
    EXPECT_EQ(live.unlockRequests().resolvePendingUnlockRequest(match, *plan, u"com.google.Chrome"_s, chromeTab()),
        std::nullopt);
    EXPECT_TRUE(live.pendingUnlockRequests().isEmpty());
    EXPECT_EQ(live.lastErrorMessage(), u"The pending unlock request could not be prepared."_s);
}

// Each row checks kind, method, wait, session length and friction steps for one kind of control.
// Over the limit the steps stay empty, even where there is a wait, and sessions last 60 minutes;
// with friction on offer the control's own rule sets them.
TEST_F(UnlockRuntime, composedRequestOffersWhatThePlanAllows)
{
    Control longWait = strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::LongWait);
    // The 5 minutes become the wait of 5 * 60 = 300 seconds expected below, not the length of the
    // session, which stays at 60.
    longWait.unlockSettings = QuorvaneOverrideSettings::timedSession(5);
    // Three breaths are expected to take 33 seconds, so 11 for each.
    Control breath
        = frictionControl(QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
            QuorvaneControlFrictionPreset::MindfulBreath, std::nullopt, 3, std::nullopt, 1, 5, 30)));
    const struct {
        const char *name;
        Control control;
        QuorvaneInterruptionFlowKind kind;
        QuorvaneOverrideMethod method;
        qint64 wait;
        qint64 sessionMinutes;
        qsizetype steps;
        bool hasBreath;
    } cases[] = {
        {"long wait override", longWait, QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::LongWait, 300,
            60, 0, false},
        {"partner code override", strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::PartnerCode),
            QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::PartnerCode, 0, 60, 0, false},
        {"no way out", strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::NoWayOut),
            QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::NoWayOut, 0, 60, 0, false},
        // The control's own override plays no part while friction is on offer.
        {"friction of a partner-code control", frictionControl(), QuorvaneInterruptionFlowKind::Normal,
            QuorvaneOverrideMethod::LongWait, 15, 5, 1, false},
        {"three breaths", breath, QuorvaneInterruptionFlowKind::Normal, QuorvaneOverrideMethod::LongWait, 33, 5, 1,
            true},
    };
    bool isStarted = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's runtime is started once. Later rows swap the control inside the running
        // runtime.
        if (!isStarted) {
            start({c.control});
            isStarted = true;
        } else {
            unlockRuntime().applyControlMutation({c.control}, newsID, std::nullopt, std::nullopt, now());
        }
        const FocusAllowedSessionRequest request = blocked();
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.unlockMethod, c.method);
        EXPECT_EQ(request.waitDurationSeconds, c.wait);
        EXPECT_EQ(request.readyAt, request.createdAt.addingSeconds(static_cast<double>(c.wait)));
        EXPECT_EQ(request.sessionMinutes, c.sessionMinutes);
        EXPECT_EQ(request.frictionSteps.size(), c.steps);
        EXPECT_EQ(request.breathExercise.has_value(), c.hasBreath);
        EXPECT_EQ(request.sourceControlIDs, QList<QUuid> {newsID});
        EXPECT_EQ(request.returnURL, articleURL);
        // Composing a request starts no timed wait; the id appears only once a wait has begun.
        EXPECT_EQ(request.timedWaitID, std::nullopt);
        // All rows block the same tab and page. Removing the request leaves nothing for the next
        // row to reuse, as blocked() expects a new one.
        unlockRuntime().unlockRequests().removePendingUnlockRequest(request.id);
    }
}

// The count belongs to one control on one day, and it moves when a request is composed, not
// whenever a page is blocked.
TEST_F(UnlockRuntime, randomFrictionCountsOneAttemptPerComposedRequest)
{
    start({frictionControl(QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        QuorvaneControlFrictionPreset::Random, std::nullopt, std::nullopt, std::nullopt, 2, 5, 30)))});
    const auto attempts = [&] {
        const DayRecord *record
            = DayRecord::find(unlockRuntime().activity().dayRecords, newsID, QuorvaneDayKey::string(now(), berlin()));
        // No record exists before the first attempt of the day, and that reads as 0.
        return record ? record->randomFrictionAttemptCount : 0;
    };
    // A new tab id each time, so that each block composes a request of its own: first 1, then 2
    // attempts.
    static_cast<void>(blocked(articleURL, chromeTab(u"1"_s)));
    EXPECT_EQ(attempts(), 1);
    static_cast<void>(blocked(articleURL, chromeTab(u"2"_s)));
    EXPECT_EQ(attempts(), 2);

    // A reused request is no new attempt.
    static_cast<void>(blockTab(articleURL, chromeTab(u"2"_s)));
    EXPECT_EQ(attempts(), 2);
}

TEST_F(UnlockRuntime, tabsOfOneSiteShareOneLongWait)
{
    start({strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::LongWait)});
    FocusRuntime &live = unlockRuntime();
    const FocusAllowedSessionRequest first = blocked(articleURL, chromeTab(u"1"_s));

    const Date began = now();
    const Response begun = live.unlockRequests().beginTimedWait(first, began);
    ASSERT_TRUE(begun.ok);
    m_scheduler.advance(100);
    // 100 seconds later the answer is the same as at first, so asking again neither restarts nor
    // prolongs the wait.
    EXPECT_EQ(live.unlockRequests().beginTimedWait(first, now()), begun);

    const FocusAllowedSessionRequest second = blocked(articleURL, chromeTab(u"2"_s));
    // The second tab joins the running wait, which is named after the request that began it.
    EXPECT_EQ(second.timedWaitID, first.id);
    // Counted from the start of the wait. Counted from the second block it would end at 700
    // seconds, as 100 had already passed.
    EXPECT_EQ(second.readyAt, began.addingSeconds(600));
    const std::optional<QUrl> page = live.unlockRequests().interruptionPageURL(second);
    ASSERT_TRUE(page.has_value());
    const std::optional<QuorvaneInterruptionPayload> payload = BlockedPageURLs::decodePayload(m_sources, *page);
    ASSERT_TRUE(payload.has_value());
    // The page receives the moment at which the wait ends, not a remaining number of seconds, so
    // both tabs can count down to the same end.
    EXPECT_EQ(payload->timedWait, QuorvaneInterruptionTimedWait::endingAt(began.addingSeconds(600)));
    EXPECT_EQ(payload->accountabilityPartnerDisplayName, std::nullopt);
    EXPECT_EQ(payload->overrideReason, QuorvaneInterruptionOverrideReason::FullBlock);

    // Cancelling in one tab ends the wait the other tab shows as well.
    live.unlockRequests().cancelPendingUnlock(second);
    EXPECT_TRUE(live.pendingUnlockRequests().isEmpty());
}

// Four ways to ask for a wait that is not on offer, each with the same refusal: a normal request,
// an over-limit request with another method, a request that is no longer pending, and the same
// action sent through perform().
TEST_F(UnlockRuntime, onlyALongWaitOverTheLimitHasAWaitToBegin)
{
    start({frictionControl()});
    FocusRuntime &live = unlockRuntime();
    const FocusAllowedSessionRequest normal = blocked();
    const Response stale = Response::failed(u"This timed wait is no longer current."_s, Reason::RequestReplaced);
    EXPECT_EQ(live.unlockRequests().beginTimedWait(normal, now()), stale);

    // MindfulPause puts the next request over the limit, yet its method is not LongWait, so being
    // over the limit is not enough.
    live.applyControlMutation({strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::MindfulPause)},
        newsID, std::nullopt, std::nullopt, now());
    const FocusAllowedSessionRequest pause = blocked(articleURL, chromeTab(u"2"_s));
    EXPECT_EQ(live.unlockRequests().beginTimedWait(pause, now()), stale);

    FocusAllowedSessionRequest gone = pause;
    // A copy that differs in its id alone, which shows that the pending request is looked up by
    // id.
    gone.id = QUuid::createUuid();
    EXPECT_EQ(live.unlockRequests().beginTimedWait(gone, now()), stale);
    EXPECT_EQ(perform(action(Kind::BeginTimedWait, pause.id)), stale);
}

// Walks through the checks in order: whether the request is still pending, whether the action fits
// its unlock, whether the wait is over, and whether there is a way out at all.
TEST_F(UnlockRuntime, actionsAreCheckedAgainstTheRequestsUnlock)
{
    start({frictionControl()});
    const FocusAllowedSessionRequest normal = blocked();

    EXPECT_EQ(perform(action(Kind::CancelUnlock, QUuid::createUuid())),
        Response::failed(u"there is no unlock pending anymore"_s, Reason::PendingMissing));
    // An action without a pending request is refused before it is counted as received.
    EXPECT_TRUE(eventsNamed(QuorvaneTelemetryEventName::ControlActionReceived).isEmpty());

    EXPECT_EQ(perform(action(Kind::StartSessionWithPartnerCode, normal.id, u"482913"_s)),
        Response::failed(u"this unlock does not accept a partner code"_s, Reason::UnexpectedPartnerCode));
    // The refused code must not reach validation, since this request has no use for one.
    EXPECT_TRUE(validatedCodes().isEmpty());
    // Exactly the 15 seconds of the wait; the moment at which it ends already counts as ready.
    m_scheduler.advance(15);
    EXPECT_EQ(perform(action(Kind::StartSession, normal.id)), Response::succeeded());

    const QList<QuorvaneTelemetryEvent> received = eventsNamed(QuorvaneTelemetryEventName::ControlActionReceived);
    // The refused partner code and the successful start. The unknown request from the beginning is
    // not among them.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].surface, QuorvaneTelemetrySurface::Friction);
    EXPECT_EQ(received[0].properties,
        (QuorvaneTelemetryProperties {{QuorvaneTelemetryPropertyKey::Action,
                                          QuorvaneTelemetryPropertyValue::token(u"start_session_with_partner_code"_s)},
            {QuorvaneTelemetryPropertyKey::Handoff,
                QuorvaneTelemetryPropertyValue::token(u"website_to_macos_app"_s)}}));
    const QList<QuorvaneTelemetryEvent> sessions = eventsNamed(QuorvaneTelemetryEventName::AllowedSessionStarted);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].properties,
        (QuorvaneTelemetryProperties {
            {QuorvaneTelemetryPropertyKey::AccessPath, QuorvaneTelemetryPropertyValue::token(u"friction"_s)}}));
    // A session reached through friction is reported with that access path and is not an override
    // as well.
    EXPECT_TRUE(eventsNamed(QuorvaneTelemetryEventName::OverrideCompleted).isEmpty());

    // The session has to end first: while it runs the site is allowed and would not be blocked for
    // the next request.
    unlockRuntime().unlockRequests().stopAllowedSession();
    unlockRuntime().applyControlMutation({strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::NoWayOut)},
        newsID, std::nullopt, std::nullopt, now());
    const FocusAllowedSessionRequest strict = blocked(articleURL, chromeTab(u"2"_s));
    EXPECT_EQ(perform(action(Kind::StartSession, strict.id)),
        Response::failed(u"No Way Out is enabled."_s, Reason::NoWayOut));
    // The refusal leaves the request pending, so the blocked page still has one to refer to.
    EXPECT_EQ(unlockRuntime().pendingUnlockRequests().size(), 1);
}

TEST_F(UnlockRuntime, everyActionIsRefusedWhileSavedDataNeedsRecovery)
{
    // Stored before this test first touches the runtime, so the unreadable snapshot is what the
    // runtime finds. start() is left out because there are no controls to begin with.
    m_defaults.set(FocusRuntimeStore::snapshotKey.toString(), DefaultsValue::data(QByteArrayLiteral("{broken")));
    ASSERT_FALSE(unlockRuntime().persistenceState().isReady());
    // The id is random and would otherwise give PendingMissing. The recovery message shows that
    // the state of the saved data is checked first.
    EXPECT_EQ(perform(action(Kind::CancelUnlock, QUuid::createUuid())),
        Response::failed(u"Saved controls couldn’t be read."_s));
}

TEST_F(UnlockRuntime, appURLActionsMoveTheTabAndShowRefusalsInTheApp)
{
    // One control covers two sites, so the test can hold two requests that do not share a wait.
    start({strictControl(newsID, {u"news.example"_s, u"video.example"_s}, QuorvaneOverrideMethod::LongWait)});
    FocusRuntime &live = unlockRuntime();
    CategoryLog log("quorvane.browser-monitoring");
    const FocusAllowedSessionRequest request = blocked();
    const QString id = uuidString(request.id);

    // One fault each: a parameter too many, an id that is no UUID, and a kind whose first letter
    // has the wrong case. URLs like these are dropped whole, with nothing logged as received and
    // the pending request unchanged.
    for (const QString &query : {u"requestID=%1&kind=beginTimedWait&extra=1"_s.arg(id),
             u"requestID=not-a-uuid&kind=beginTimedWait"_s, u"requestID=%1&kind=BeginTimedWait"_s.arg(id)}) {
        SCOPED_TRACE(query.toStdString());
        live.unlockRequests().handleInterruptionActionURL(appURL(query));
    }
    // A valid query under another path is ignored too.
    live.unlockRequests().handleInterruptionActionURL(
        QUrl(u"quorvane://interruption/other?requestID=%1&kind=cancelUnlock"_s.arg(id)));
    EXPECT_TRUE(log.lines(u"native_action_received").isEmpty());
    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {request});

    live.unlockRequests().handleInterruptionActionURL(appURL(u"requestID=%1&kind=startSession"_s.arg(id)));
    // An app URL has no response to carry the refusal, so it appears as the runtime's last error.
    EXPECT_EQ(live.lastErrorMessage(), u"the unlock is still waiting"_s);

    live.unlockRequests().handleInterruptionActionURL(appURL(u"requestID=%1&kind=beginTimedWait"_s.arg(id)));
    EXPECT_TRUE(live.pendingUnlockRequests().first().timedWaitID.has_value());
    EXPECT_EQ(log.lines(u"handoff_scheduled"),
        QStringList {u"handoff_scheduled request=%1 browser=com.google.Chrome destination=interruptionPage"_s.arg(id)});

    // Over the endpoint the page moves itself: nothing is handed off for a cancel there.
    const FocusAllowedSessionRequest other = blocked(QUrl(u"https://video.example/"_s), chromeTab(u"2"_s));
    EXPECT_EQ(perform(action(Kind::CancelUnlock, other.id)), Response::succeeded());
    // Still the one hand-off from beginning the wait. Cancelling the other site's request also
    // leaves that wait pending, although the same control covers both.
    EXPECT_EQ(log.lines(u"handoff_scheduled").size(), 1);

    live.unlockRequests().handleInterruptionActionURL(appURL(u"requestID=%1&kind=cancelUnlock"_s.arg(id)));
    EXPECT_TRUE(live.pendingUnlockRequests().isEmpty());
    EXPECT_EQ(journeyCount(request.id, QuorvaneJourneyStage::Cancelled), 1);
    EXPECT_EQ(log.lines(u"handoff_scheduled").size(), 2);
    EXPECT_TRUE(log.lines(u"handoff_scheduled").last().endsWith(u"destination=interruptionPage"_s));
    // Start, begin and cancel arrived as valid app URLs. The four malformed ones and the cancel
    // sent through perform() are not logged here.
    EXPECT_EQ(log.lines(u"native_action_received").size(), 3);
}

TEST_F(UnlockRuntime, sessionStartRefusalsLeaveTheRightState)
{
    // The second site has a control of its own, so that it can be removed while the first stays.
    start({frictionControl(), control(QUuid::createUuid(), {u"video.example"_s}, someTime(30, 5), Date {7.5e8})});
    FocusRuntime &live = unlockRuntime();
    const FocusAllowedSessionRequest request = blocked();

    // The request's controls no longer exist.
    const FocusAllowedSessionRequest orphan = blocked(QUrl(u"https://video.example/"_s), chromeTab(u"10"_s));
    live.applyControlMutation({frictionControl()}, newsID, std::nullopt, std::nullopt, now());
    // Changing the controls leaves both requests pending. The orphaned one is dropped only when
    // someone tries to start it.
    ASSERT_EQ(live.pendingUnlockRequests(), (QList<FocusAllowedSessionRequest> {request, orphan}));
    m_scheduler.advance(15);
    EXPECT_EQ(live.unlockRequests().startAllowedSession(orphan, now()),
        Response::failed(u"the related control could not be found anymore"_s, Reason::ControlUnavailable));
    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {request});
    EXPECT_EQ(live.lastErrorMessage(), u"The related control could not be found anymore."_s);
    EXPECT_EQ(journeyCount(orphan.id, QuorvaneJourneyStage::Failed), 1);
    const QList<QuorvaneTelemetryEvent> failed = eventsNamed(QuorvaneTelemetryEventName::FrictionFailed);
    ASSERT_EQ(failed.size(), 1);
    // at() throws when the key is absent, so a missing property fails the test as surely as a
    // wrong one.
    EXPECT_EQ(failed[0].properties.values.at(QuorvaneTelemetryPropertyKey::Outcome),
        QuorvaneTelemetryPropertyValue::token(u"control_unavailable"_s));
    EXPECT_EQ(failed[0].properties.values.at(QuorvaneTelemetryPropertyKey::AttemptID),
        QuorvaneTelemetryPropertyValue::token(uuidString(orphan.id).toLower()));

    // The grant cannot be saved.
    m_store->failsWrites = true;
    const QString notStarted = u"The session could not start. This website remains protected. Try again."_s;
    // By now the wait has passed and the control exists, so the failed write is the only obstacle.
    // No session may become active, and the request stays pending so that the user can try again.
    EXPECT_EQ(live.unlockRequests().startAllowedSession(request, now()),
        Response::failed(notStarted, Reason::SessionStartFailed));
    EXPECT_EQ(live.lastErrorMessage(), notStarted);
    EXPECT_FALSE(live.activeSession().has_value());
    EXPECT_EQ(live.pendingUnlockRequests().size(), 1);
    const QList<QuorvaneTelemetryException> exceptions = capturedExceptions();
    // Only the failed write is reported as an exception; the missing control above was an ordinary
    // failure event.
    ASSERT_EQ(exceptions.size(), 1);
    EXPECT_EQ(exceptions[0].code, u"session_start_failed"_s);
    EXPECT_EQ(exceptions[0].operation, u"start_allowed_session"_s);
    EXPECT_EQ(exceptions[0].surface, QuorvaneTelemetrySurface::AllowedSession);
    EXPECT_TRUE(eventsNamed(QuorvaneTelemetryEventName::AllowedSessionStarted).isEmpty());
}

// The first request opens the whole site, so starting the second one finds it already allowed.
// That still succeeds and sends the tab back to its page, but it starts no second session.
TEST_F(UnlockRuntime, siteAlreadyAllowedOnlyHandsTheTabBack)
{
    start({frictionControl()});
    FocusRuntime &live = unlockRuntime();
    CategoryLog log("quorvane.browser-monitoring");
    QSignalSpy started(&live, &FocusRuntime::allowedSessionStarted);
    const FocusAllowedSessionRequest first = blocked(articleURL, chromeTab(u"1"_s));
    const FocusAllowedSessionRequest second = blocked(articleURL, chromeTab(u"2"_s));
    m_scheduler.advance(15);
    ASSERT_TRUE(live.unlockRequests().startAllowedSession(first, now()).ok);
    ASSERT_TRUE(live.pendingUnlockRequests().contains(second));
    // Taken after the first start, so an equal count further down means the second start sent no
    // telemetry at all.
    const qsizetype eventCount = capturedEvents().size();

    EXPECT_EQ(live.unlockRequests().startAllowedSession(second, now()), Response::succeeded());
    EXPECT_FALSE(live.pendingUnlockRequests().contains(second));
    EXPECT_EQ(live.activeSession()->id, first.id);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(capturedEvents().size(), eventCount);
    EXPECT_EQ(log.lines(u"allowed_session_started").size(), 1);
    // One hand-off for each tab, although there is just one session and one started signal.
    EXPECT_EQ(log.lines(u"handoff_scheduled").size(), 2);
    EXPECT_TRUE(log.lines(u"handoff_scheduled").last().endsWith(u"destination=returnURL"_s));
}

TEST_F(UnlockRuntime, tabsAreOnlyHandedOffToWebPages)
{
    start({frictionControl()});
    CategoryLog log("quorvane.browser-monitoring");
    FocusAllowedSessionRequest request = blocked();
    const struct {
        const char *name;
        QString bundleIdentifier;
        QUrl destination;
        const char *reason;
    } rejected[] = {
        {"file", u"com.google.Chrome"_s, QUrl(u"file:///etc/passwd"_s), "unreturnable_destination"},
        {"script", u"com.google.Chrome"_s, QUrl(u"javascript:alert(1)"_s), "unreturnable_destination"},
        {"unknown browser", u"org.example.Browser"_s, articleURL, "unsupported_browser"},
    };
    for (const auto &c : rejected) {
        SCOPED_TRACE(c.name);
        // Set in each row because the request is shared and would otherwise keep the previous
        // row's browser.
        request.browserBundleIdentifier = c.bundleIdentifier;
        unlockRuntime().browserEnforcement().scheduleBrowserHandoff(request, c.destination);
        ASSERT_FALSE(log.lines(u"handoff_rejected").isEmpty());
        // Looks at the last line because the log keeps growing over the rows.
        EXPECT_TRUE(log.lines(u"handoff_rejected").last().contains(u"reason=%1"_s.arg(QLatin1String(c.reason))));
    }
    EXPECT_TRUE(log.lines(u"handoff_scheduled").isEmpty());
}

// Over the limit the variant names the override method. A normal request gives configured_stack
// whatever its method says, as the PartnerCode row shows. The attempt id is the request id in
// lower case.
TEST(UnlockTelemetry, attemptPropertiesNameTheUnlock)
{
    const QUuid id = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D");
    const struct {
        QuorvaneInterruptionFlowKind kind;
        QuorvaneOverrideMethod method;
        const char16_t *variant;
    } cases[] = {
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::PartnerCode, u"partner_code"},
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::LongWait, u"before_scroll_wait10_minutes"},
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::MindfulPause, u"mindful_pause"},
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::NoWayOut, u"strict_block"},
        {QuorvaneInterruptionFlowKind::Normal, QuorvaneOverrideMethod::PartnerCode, u"configured_stack"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.variant).toStdString());
        const FocusAllowedSessionRequest request {.id = id, .kind = c.kind, .unlockMethod = c.method};
        EXPECT_EQ(unlockAttemptTelemetryProperties(request),
            (QuorvaneTelemetryProperties {
                {QuorvaneTelemetryPropertyKey::AttemptID,
                    QuorvaneTelemetryPropertyValue::token(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d"_s)},
                {QuorvaneTelemetryPropertyKey::Variant,
                    QuorvaneTelemetryPropertyValue::token(QString::fromUtf16(c.variant))}}));
    }
    // An underscore goes before each inner capital and the letters become lower case; a leading
    // capital gets none, so GoogleChrome becomes google_chrome.
    EXPECT_EQ(telemetrySnakeCase(u"startSessionWithPartnerCode"), u"start_session_with_partner_code"_s);
    EXPECT_EQ(telemetrySnakeCase(u"GoogleChrome"), u"google_chrome"_s);
}

TEST_F(UnlockRuntime, overrideTelemetryFollowsTheUnlockFromRequestToSession)
{
    start({strictControl(newsID, {u"news.example"_s}, QuorvaneOverrideMethod::PartnerCode)});
    const FocusAllowedSessionRequest request = blocked();
    EXPECT_EQ(perform(action(Kind::StartSessionWithPartnerCode, request.id, u"482913"_s)), Response::succeeded());

    using Key = QuorvaneTelemetryPropertyKey;
    using Value = QuorvaneTelemetryPropertyValue;
    const QuorvaneTelemetryProperties attempt {{Key::AttemptID, Value::token(uuidString(request.id).toLower())},
        {Key::Variant, Value::token(u"partner_code"_s)}};
    // The completion event repeats the attempt's id and variant and adds the outcome.
    QuorvaneTelemetryProperties completed = attempt;
    completed.values.insert_or_assign(Key::Outcome, Value::token(u"completed"_s));
    // The whole list is compared, so the order matters as well: the request is dispatched to the
    // page, the action comes back, the override completes, and then the session starts.
    const QList<QuorvaneTelemetryEvent> expected {
        {QuorvaneTelemetryEventName::ControlActionDispatched, QuorvaneTelemetrySurface::Friction,
            {{Key::Action, Value::token(u"override_requested"_s)},
                {Key::Handoff, Value::token(u"macos_app_to_website"_s)}}},
        {QuorvaneTelemetryEventName::ControlActionReceived, QuorvaneTelemetrySurface::Override,
            {{Key::Action, Value::token(u"start_session_with_partner_code"_s)},
                {Key::Handoff, Value::token(u"website_to_macos_app"_s)}}},
        {QuorvaneTelemetryEventName::OverrideCompleted, QuorvaneTelemetrySurface::Override, completed},
        {QuorvaneTelemetryEventName::AllowedSessionStarted, QuorvaneTelemetrySurface::AllowedSession,
            {{Key::AccessPath, Value::token(u"override"_s)}}},
    };
    QList<QuorvaneTelemetryEvent> unlockEvents;
    for (const QuorvaneTelemetryEvent &event : capturedEvents()) {
        // Session end events are left out, since the expected list stops at the start of the
        // session.
        if (event.name != QuorvaneTelemetryEventName::AllowedSessionEnded)
            unlockEvents.append(event);
    }
    EXPECT_EQ(unlockEvents, expected);
}

TEST_F(UnlockRuntime, handOffFailuresAreReportedUnlessTheTabWasClosed)
{
    start({frictionControl()});
    FocusRuntime &live = unlockRuntime();
    // A tab the user has closed is a normal end and must leave no exception behind.
    live.unlockRequests().recordHandoffFailureTelemetry(
        BrowserAutomationError::tabNotFound(articleURL), SupportedBrowser::GoogleChrome, 4);
    EXPECT_TRUE(capturedExceptions().isEmpty());

    live.unlockRequests().recordHandoffFailureTelemetry(
        BrowserAutomationError::scriptFailed(u"not allowed"_s, -1743), SupportedBrowser::MicrosoftEdge, 4);
    live.unlockRequests().recordHandoffFailureTelemetry(std::runtime_error("lost"), SupportedBrowser::Brave, 2);
    const QList<QuorvaneTelemetryException> exceptions = capturedExceptions();
    ASSERT_EQ(exceptions.size(), 2);
    EXPECT_EQ(exceptions[0].code, u"browser_handoff_script_failed"_s);
    EXPECT_EQ(exceptions[0].operation, u"redirect_browser"_s);
    EXPECT_EQ(exceptions[0].surface, QuorvaneTelemetrySurface::Friction);
    // The code of the script error is passed on unchanged, next to the browser and the number of
    // the attempt.
    EXPECT_EQ(exceptions[0].errorCode, -1743);
    EXPECT_EQ(exceptions[0].properties,
        (QuorvaneTelemetryProperties {
            {QuorvaneTelemetryPropertyKey::Browser, QuorvaneTelemetryPropertyValue::token(u"microsoft_edge"_s)},
            {QuorvaneTelemetryPropertyKey::Attempt, QuorvaneTelemetryPropertyValue::integer(4)}}));
    // An exception that is not a BrowserAutomationError gets the general code. Its text "lost" is
    // not forwarded, so both the message and the error code stay empty.
    EXPECT_EQ(exceptions[1].code, u"browser_handoff_failed"_s);
    EXPECT_EQ(exceptions[1].message, std::nullopt);
    EXPECT_EQ(exceptions[1].errorCode, std::nullopt);
}

} // namespace
} // namespace quorvane
