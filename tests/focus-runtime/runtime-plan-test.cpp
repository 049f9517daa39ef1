/*
 * Feeds small hand-built controls, day records and sessions to RuntimePlan::evaluate and checks
 * the plan that comes back for one visited address. Controls are filtered by host and by whether
 * they are in force, the strictest match sets the limits and friction, and a running session can
 * turn the blocked state into an active one. Without a match there is no plan. Later tests call
 * the seed-key and friction-step functions directly, because the plan's random choices and quotes
 * are reproducible only while those strings keep their exact form. The tests share one clock,
 * calendar and set of IDs, so literal keys such as 2025-03-12 hold only for those values.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/plan/runtime-plan.h"

#include "control-model/friction/quorvane-random-friction-resolver.h"
#include "control-model/prompts/quorvane-reflection-quote-catalog.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Step = QuorvaneInterruptionFrictionStep;

const QUrl visit(u"https://www.news.example/today"_s);

const QUuid thirdID = uuid(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");

// The day key has to equal the day that the shared clock and calendar give, as it appears in the
// seed keys below; a record for another day would not stand for today's use. Granted sessions
// default to 0, so tests that only care about used time leave the session count in the seeds at
// its starting value.
DayRecord tracked(const QUuid &controlID, qint64 seconds, qint64 grantedSessions = 0)
{
    return DayRecord {.controlID = controlID,
        .dayKey = u"2025-03-12"_s,
        .trackedSeconds = seconds,
        .grantedSessionCount = grantedSessions};
}

// Builds a session that began a minute before the shared clock, so whether it is running depends
// on endsAt alone. The controls and domains are separate arguments because coverage requires both
// to fit the visit.
FocusAllowedSession session(QList<QUuid> controlIDs, Date endsAt, QList<QString> domains = {u"news.example"_s})
{
    return FocusAllowedSession {.id = uuid(u"99999999-8888-4777-8666-555555555555"),
        .startedAt = now.addingSeconds(-60),
        .endsAt = endsAt,
        .controlIDs = std::move(controlIDs),
        .allowedDomains = std::move(domains),
        .sourceDomain = u"news.example"_s};
}

TEST(RuntimePlan, decisionTableOfTheStrictestControl)
{
    // With 30 minutes a day and 10 a session, the turning point is 600 seconds left. At 1700
    // tracked, 100 remain, which is less than a session: the state is over limit, friction is
    // withdrawn, and the session shrinks to 100 / 60 = 1 whole minute. At 1790 the 10 remaining
    // seconds round down to 0 minutes. At 1900 the remainder stops at 0 instead of becoming -100.
    // A running session changes only the state; the unlock requirement and the missing friction
    // stay as they were.
    const struct {
        const char *name;
        QuorvaneControlOpeningRule rule;
        qint64 trackedToday;
        bool covered;
        EnforcementState state;
        bool requiresControlDetailsUnlock;
        qint64 sessionMinutes;
        // Empty means the control has no daily allowance to count down, which differs from 0,
        // where an allowance exists and is used up.
        std::optional<qint64> remainingSecondsToday;
        bool offersFriction;
    } cases[] = {
        {"fresh allowance", someTime(30, 10), 0, false, EnforcementState::Blocked, false, 10, 1800, true},
        {"fresh allowance in a session", someTime(30, 10), 0, true, EnforcementState::SessionActive, false, 10, 1800,
            true},
        {"less than one session left", someTime(30, 10), 1700, false, EnforcementState::OverLimitBlocked, true, 1, 100,
            false},
        {"less than one session left in a session", someTime(30, 10), 1500, true, EnforcementState::SessionActive, true,
            5, 300, false},
        {"less than a minute left", someTime(30, 10), 1790, false, EnforcementState::OverLimitBlocked, true, 0, 10,
            false},
        {"used up", someTime(30, 10), 1800, false, EnforcementState::OverLimitBlocked, true, 0, 0, false},
        {"used up in a session", someTime(30, 10), 1900, true, EnforcementState::SessionActive, true, 0, 0, false},
        {"no time", QuorvaneControlOpeningRule::allowNoTime(), 0, false, EnforcementState::OverLimitBlocked, true, 1,
            std::nullopt, false},
        {"no time in a session", QuorvaneControlOpeningRule::allowNoTime(), 0, true, EnforcementState::SessionActive,
            true, 1, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Control limited = control(firstID, {u"news.example"_s}, c.rule, lastYear);
        // The session ends 300 seconds after the clock and names the one control under test, so a
        // covered row differs from its uncovered partner by coverage and not by a partial match.
        const std::optional<FocusAllowedSession> running
            = c.covered ? std::optional(session({firstID}, now.addingSeconds(300))) : std::nullopt;
        const auto plan
            = RuntimePlan::evaluate({limited}, {tracked(firstID, c.trackedToday)}, running, visit, now, calendar);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->enforcementState, c.state);
        EXPECT_EQ(plan->requiresControlDetailsUnlock, c.requiresControlDetailsUnlock);
        EXPECT_EQ(plan->sessionMinutes, c.sessionMinutes);
        EXPECT_EQ(plan->remainingSecondsToday, c.remainingSecondsToday);
        EXPECT_EQ(plan->frictionSteps.isEmpty(), !c.offersFriction);
        EXPECT_EQ(plan->strictestControlID, firstID);
        // These last three values come from the rule and ignore today's use. With 1790 seconds
        // tracked, the session offered is 0 minutes while the configured one is still 10; a
        // control that allows no time reports 1 configured minute and no day limit.
        EXPECT_EQ(plan->isBlockedUnlessUnlocked, !limited.openingRule.allowance());
        EXPECT_EQ(plan->configuredSessionMinutes, limited.openingRule.allowance() ? 10 : 1);
        EXPECT_EQ(plan->dayLimitMinutes.has_value(), limited.openingRule.allowance() != nullptr);
    }
}

// In each row but the last the second control must win although it is listed second, so returning
// the first match would fail. The rows pit a stronger criterion against weaker ones that favour
// the first control.
TEST(RuntimePlan, strictnessOrdersSeveralMatchingControls)
{
    const Date older = lastYear;
    const Date newer = lastYear.addingSeconds(3600);
    // In the first row the second control has used 3600 of its 3600 seconds and wins, although the
    // other has a 10 minute limit and is older. In the second row both are over their limit, and
    // the one without any allowance wins. For day limit, friction wait and session length the
    // winner is the newer control, so each of these must be compared before the creation date.
    // Full equality falls back to list order.
    const struct {
        const char *name;
        QList<Control> controls;
        QList<DayRecord> records;
        QUuid strictest;
    } cases[] = {
        {"over its limit before a smaller day limit",
            {control(firstID, {u"news.example"_s}, someTime(10, 5), older),
                control(secondID, {u"news.example"_s}, someTime(60, 5), newer)},
            {tracked(secondID, 3600)}, secondID},
        {"no time before some time used up",
            {control(firstID, {u"news.example"_s}, someTime(10, 5), older),
                control(secondID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), newer)},
            {tracked(firstID, 600)}, secondID},
        {"two without time: the older",
            {control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), newer),
                control(secondID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), older)},
            {}, secondID},
        {"smaller day limit",
            {control(firstID, {u"news.example"_s}, someTime(60, 5), older),
                control(secondID, {u"news.example"_s}, someTime(30, 5), newer)},
            {}, secondID},
        {"longer friction wait",
            {control(firstID, {u"news.example"_s}, someTime(30, 5, 15), older),
                control(secondID, {u"news.example"_s}, someTime(30, 5, 30), newer)},
            {}, secondID},
        {"shorter session",
            {control(firstID, {u"news.example"_s}, someTime(30, 10), older),
                control(secondID, {u"news.example"_s}, someTime(30, 5), newer)},
            {}, secondID},
        {"earlier creation",
            {control(firstID, {u"news.example"_s}, someTime(30, 5), newer),
                control(secondID, {u"news.example"_s}, someTime(30, 5), older)},
            {}, secondID},
        {"all equal: list order",
            {control(firstID, {u"news.example"_s}, someTime(30, 5), older),
                control(secondID, {u"news.example"_s}, someTime(30, 5), older)},
            {}, firstID},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = RuntimePlan::evaluate(c.controls, c.records, std::nullopt, visit, now, calendar);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->strictestControlID, c.strictest);
        // The matching controls keep their list order whichever of them is strictest, so picking
        // the strictest must not reorder this list.
        EXPECT_EQ(plan->sourceControlIDs, (QList {firstID, secondID}));
    }
}

TEST(RuntimePlan, matchesOnlyControlsInForceWhoseSiteHoldsTheHost)
{
    // Each variant departs from the in-force control in one respect, so a row that fails points at
    // a single condition. The shared clock falls on 2025-03-12, a Wednesday, outside both the
    // evening window and the weekend days.
    Control unselected = control(thirdID, {u"news.example"_s}, someTime(30, 10), lastYear);
    unselected.storedIsSelectedForEnforcement = false;
    Control eveningOnly = control(thirdID, {u"news.example"_s}, someTime(30, 10), lastYear);
    eveningOnly.schedule.timeWindow = QuorvaneControlTimeWindow {.startMinutes = 18 * 60, .endMinutes = 22 * 60};
    Control weekendOnly = control(thirdID, {u"news.example"_s}, someTime(30, 10), lastYear);
    weekendOnly.schedule.days = {QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};
    const Control notYetCreated = control(thirdID, {u"news.example"_s}, someTime(30, 10), now.addingSeconds(1));
    Control ended = control(thirdID, {u"news.example"_s}, someTime(30, 10), lastYear);
    ended.duration = QuorvaneControlLifetime::CustomDuration;
    // An end date equal to the clock already counts as over, so the end of a lifetime is
    // exclusive. The creation date one second ahead checks the other edge.
    ended.durationEndDate = now;
    // The control lists the product's own domains on purpose: they stay reachable even when a
    // stored control names them.
    const Control ownSite = control(thirdID, {u"quorvane.app"_s, u"blog.quorvane.app"_s}, someTime(30, 10), lastYear);
    const Control inForce = control(thirdID, {u"news.example"_s}, someTime(30, 10), lastYear);

    // A domain covers itself and hosts below it, and the comparison works on whole labels. So
    // live.news.example matches, while badnews.example does not, although the text ends with
    // news.example. Case and port play no part, but the scheme must be http or https, which is why
    // a file URL with the domain in its path has no match.
    const struct {
        const char *name;
        Control control;
        QString url;
        bool matches;
    } cases[] = {
        {"subdomain of a site", inForce, u"https://live.news.example/a"_s, true},
        {"upper-case host over plain http", inForce, u"http://WWW.NEWS.EXAMPLE:8080/a"_s, true},
        {"host that only ends with the domain", inForce, u"https://badnews.example/"_s, false},
        {"host with the domain in front", inForce, u"https://news.example.org/"_s, false},
        {"file URL", inForce, u"file:///news.example/index.html"_s, false},
        {"browser page", inForce, u"chrome://settings"_s, false},
        {"no host", inForce, u"about:blank"_s, false},
        {"not selected", unselected, u"https://news.example/"_s, false},
        {"outside its hours", eveningOnly, u"https://news.example/"_s, false},
        {"outside its days", weekendOnly, u"https://news.example/"_s, false},
        {"created later", notYetCreated, u"https://news.example/"_s, false},
        {"its lifetime over", ended, u"https://news.example/"_s, false},
        {"the product's own website", ownSite, u"https://quorvane.app/"_s, false},
        {"a subdomain of the product's website", ownSite, u"https://blog.quorvane.app/"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Having a plan at all is the sign of a match, so callers must test the optional before
        // reading any field.
        EXPECT_EQ(
            RuntimePlan::evaluate({c.control}, {}, std::nullopt, QUrl(c.url), now, calendar).has_value(), c.matches);
    }
}

// The visited host is live.news.example, so the first control matches through the parent domain
// and the second through both the exact host and its parent.
TEST(RuntimePlan, collectsEveryMatchingControlAndItsDomains)
{
    const QList<Control> controls {
        control(firstID, {u"video.example"_s, u"news.example"_s}, someTime(30, 10), lastYear),
        control(thirdID, {u"other.example"_s}, someTime(30, 10), lastYear),
        control(secondID, {u"live.news.example"_s, u"alpha.example"_s, u"news.example"_s}, someTime(30, 10), lastYear)};
    const auto plan
        = RuntimePlan::evaluate(controls, {}, std::nullopt, QUrl(u"https://live.news.example/"_s), now, calendar);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->sourceControlIDs, (QList {firstID, secondID}));
    // A matching control contributes its whole site list, including video.example and
    // alpha.example, which the visit does not touch. The result is sorted and news.example,
    // present in both controls, appears once; other.example is absent because its control does not
    // match.
    EXPECT_EQ(plan->matchedDomains,
        (QList<QString> {u"alpha.example"_s, u"live.news.example"_s, u"news.example"_s, u"video.example"_s}));
}

// Both controls match the visit and have their full allowance, so a session that fails to cover
// leaves the plain blocked state rather than the over-limit one.
TEST(RuntimePlan, sessionCoversOnlyWhileRunningAndForEveryMatchingControl)
{
    const QList<Control> controls {control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear),
        control(secondID, {u"news.example"_s}, someTime(60, 10), lastYear)};
    const struct {
        const char *name;
        FocusAllowedSession session;
        bool covers;
    } cases[] = {
        {"both controls, running", session({secondID, firstID}, now.addingSeconds(1)), true},
        {"one control missing", session({firstID}, now.addingSeconds(300)), false},
        {"reached its end", session({firstID, secondID}, now), false},
        {"another domain", session({firstID, secondID}, now.addingSeconds(300), {u"video.example"_s}), false},
        {"a parent domain", session({firstID, secondID}, now.addingSeconds(300), {u"example"_s}), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = RuntimePlan::evaluate(controls, {}, c.session, visit, now, calendar);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->enforcementState, c.covers ? EnforcementState::SessionActive : EnforcementState::Blocked);
    }
}

TEST(RuntimePlan, overLimitUnlockDelayFollowsTheLongWait)
{
    // Only the long wait yields a delay. Timed settings of 30 minutes give 30 * 60 = 1800 seconds;
    // missing settings, or settings that belong to another method, fall back to 600. The partner
    // code row carries the same timed settings and still gives 0, so the method decides before the
    // settings are read.
    const struct {
        const char *name;
        QuorvaneOverrideMethod method;
        std::optional<QuorvaneOverrideSettings> settings;
        qint64 delay;
    } cases[] = {
        {"long wait of 30 minutes", QuorvaneOverrideMethod::LongWait, QuorvaneOverrideSettings::timedSession(30), 1800},
        {"long wait with pause settings", QuorvaneOverrideMethod::LongWait, QuorvaneOverrideSettings::mindfulPause(30),
            600},
        {"long wait without settings", QuorvaneOverrideMethod::LongWait, std::nullopt, 600},
        {"partner code", QuorvaneOverrideMethod::PartnerCode, QuorvaneOverrideSettings::timedSession(30), 0},
        {"mindful pause", QuorvaneOverrideMethod::MindfulPause, QuorvaneOverrideSettings::mindfulPause(30), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Control limited = control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), lastYear);
        limited.unlockMethod = c.method;
        limited.unlockSettings = c.settings;
        const auto plan = RuntimePlan::evaluate({limited}, {}, std::nullopt, visit, now, calendar);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->overLimitUnlockDelaySeconds, c.delay);
    }
}

// These literals fix the seed format. Changing case, separators or field order would give a user
// different friction and quotes for the same control, site and day.
TEST(RuntimePlan, seedKeysUseTheUpperCaseControlIdHostDayAndSessionCount)
{
    QuorvaneControlTimeLimitedAllowance random = *someTime(30, 10).allowance();
    random.friction = QuorvaneControlFrictionPreset::Random;
    const Control randomControl
        = control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowSomeTime(random), lastYear);
    const Control waitControl = control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear);
    // Two granted sessions give the count 2 at the end of the first key. The 60 tracked seconds
    // appear in no key, so browsing alone does not change the outcome.
    const QList<DayRecord> records {tracked(firstID, 60, 2)};
    const QUuid attempt = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");

    EXPECT_EQ(RuntimePlan::frictionSeedKey(randomControl, records, VisitAddress(visit), now, calendar),
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|2"_s);
    // An address without a host leaves its field empty but keeps both separators, and a day
    // without a record counts as 0 sessions.
    EXPECT_EQ(RuntimePlan::frictionSeedKey(randomControl, {}, VisitAddress(QUrl(u"about:blank"_s)), now, calendar),
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F||2025-03-12|0"_s);
    EXPECT_EQ(RuntimePlan::quoteSeed(randomControl, records, VisitAddress(visit), now, calendar),
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|2|quote"_s);
    // An attempt ID takes the place of the session count, so with random friction a new attempt
    // can bring a new quote even though no session was granted in between.
    EXPECT_EQ(RuntimePlan::quoteSeed(randomControl, records, VisitAddress(visit), now, calendar, attempt),
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|attempt:0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D|quote"_s);
    // Without random friction the quote seed stops after the day. The attempt ID and the session
    // count are both ignored, which keeps one quote per control, host and day.
    EXPECT_EQ(RuntimePlan::quoteSeed(waitControl, records, VisitAddress(visit), now, calendar, attempt),
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12"_s);
}

// Reloading the page must not be a way to draw easier steps: the seed holds the number of granted
// sessions, so the same steps return until that number changes.
TEST(RuntimePlan, frictionStepsComeFromTheStrictestControlAndRepeatUntilASessionIsGranted)
{
    QuorvaneControlTimeLimitedAllowance random = *someTime(20, 10).allowance();
    random.friction = QuorvaneControlFrictionPreset::Random;
    random.frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    random.frictionStackCount = 3;
    const Control strictest
        = control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowSomeTime(random), lastYear);
    // The lenient control is passed first and has a fixed 45 second wait. The other has the
    // smaller day limit, 20 minutes against 60, so steps taken from the first match would show up
    // as a mismatch.
    const Control lenient = control(secondID, {u"news.example"_s}, someTime(60, 10, 45), lastYear);

    // The lambda returns a value, and a fatal GoogleTest assertion needs a function returning
    // void. It therefore records a failure and hands back an empty list instead of dereferencing a
    // missing plan.
    const auto stepsWith = [&](const QList<DayRecord> &records) {
        const auto plan = RuntimePlan::evaluate({lenient, strictest}, records, std::nullopt, visit, now, calendar);
        EXPECT_TRUE(plan.has_value());
        return plan ? plan->frictionSteps : QList<Step> {};
    };
    const QList<QuorvaneResolvedFriction> expected = QuorvaneRandomFrictionResolver::resolve(
        random.frictionConfigurations, 3, u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|0", 0);
    EXPECT_EQ(stepsWith({}), RuntimePlan::frictionStepsFor(expected, strictest, {}, visit, now, calendar));
    // Without this check the comparison above could also succeed with two empty lists.
    EXPECT_FALSE(stepsWith({}).isEmpty());
    EXPECT_EQ(stepsWith({}), stepsWith({tracked(firstID, 60)}));

    // One granted session moves the last field of the seed from 0 to 1. The expected steps are
    // computed from that new seed; the test does not demand that they differ from the earlier
    // ones, since two seeds may lead to the same draw.
    const QList<QuorvaneResolvedFriction> afterGrant = QuorvaneRandomFrictionResolver::resolve(
        random.frictionConfigurations, 3, u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|1", 0);
    EXPECT_EQ(stepsWith({tracked(firstID, 60, 1)}),
        RuntimePlan::frictionStepsFor(afterGrant, strictest, {tracked(firstID, 60, 1)}, visit, now, calendar));
}

TEST(RuntimePlan, frictionStepsMapResolvedFrictionsAndDropEmptyWaits)
{
    QuorvaneControlTimeLimitedAllowance random = *someTime(30, 10).allowance();
    random.friction = QuorvaneControlFrictionPreset::Random;
    const Control limited
        = control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowSomeTime(random), lastYear);
    // Six resolved frictions become four steps. The entry without friction and the wait of -4
    // seconds vanish, whereas the minigame stays despite its 0 seconds because it does not depend
    // on a wait. The breath entry has no count, and its 11 seconds become one standard breath.
    const QList<QuorvaneResolvedFriction> resolved {
        {.option = QuorvaneControlFrictionPreset::NoFriction, .waitSeconds = 0, .breathCount = std::nullopt},
        {.option = QuorvaneControlFrictionPreset::MindfulBreath, .waitSeconds = 11, .breathCount = std::nullopt},
        {.option = QuorvaneControlFrictionPreset::FactsAndQuotes, .waitSeconds = 5, .breathCount = std::nullopt},
        {.option = QuorvaneControlFrictionPreset::ShortWait, .waitSeconds = -4, .breathCount = std::nullopt},
        {.option = QuorvaneControlFrictionPreset::Minigame, .waitSeconds = 0, .breathCount = std::nullopt},
        {.option = QuorvaneControlFrictionPreset::Legacy60SecondWait, .waitSeconds = 60, .breathCount = std::nullopt},
    };
    // The suffix step:2 is the zero-based place of the quote in the resolved list, counted before
    // empty entries are dropped. Numbering the finished steps instead would give step:1 and select
    // by another seed.
    const auto prompt = QuorvaneReflectionQuoteCatalog::prompt(
        u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F|www.news.example|2025-03-12|0|quote|step:2");
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(RuntimePlan::frictionStepsFor(resolved, limited, {}, visit, now, calendar),
        (QList {Step::breath(QuorvaneBreathExercise::standard(1)), Step::reflection(*prompt, 5), Step::minigame(),
            Step::wait(60)}));
}

TEST(RuntimePlan, firstStepGivesTheFixedFrictionEvenWhenOnlyTheOverrideIsOffered)
{
    const auto ruleWith = [](QuorvaneControlFrictionPreset preset) {
        return QuorvaneControlOpeningRule::allowSomeTime(
            QuorvaneControlTimeLimitedAllowance::make(preset, std::nullopt, 3, std::nullopt, 1, 10, 30));
    };
    // With 1700 of 1800 seconds used, less than a session remains and no steps are offered. The
    // fixed friction fields are still filled from the control's preset: three breaths of 11
    // seconds make 33.
    const auto breathing = RuntimePlan::evaluate(
        {control(firstID, {u"news.example"_s}, ruleWith(QuorvaneControlFrictionPreset::MindfulBreath), lastYear)},
        {tracked(firstID, 1700)}, std::nullopt, visit, now, calendar);
    ASSERT_TRUE(breathing.has_value());
    EXPECT_TRUE(breathing->frictionSteps.isEmpty());
    EXPECT_EQ(breathing->fixedFrictionSeconds, 33);
    EXPECT_EQ(breathing->breathExercise, QuorvaneBreathExercise::standard(3));
    EXPECT_FALSE(breathing->reflectionPrompt.has_value());

    const auto reading = RuntimePlan::evaluate(
        {control(firstID, {u"news.example"_s}, ruleWith(QuorvaneControlFrictionPreset::FactsAndQuotes), lastYear)}, {},
        std::nullopt, visit, now, calendar);
    ASSERT_TRUE(reading.has_value());
    ASSERT_EQ(reading->frictionSteps.size(), 1);
    EXPECT_EQ(reading->fixedFrictionSeconds, 5);
    ASSERT_TRUE(reading->reflectionPrompt.has_value());
    // The plan's prompt and the one inside the step must be the same quote, so both have to be
    // drawn from the same seed.
    EXPECT_EQ(*reading->frictionSteps.first().reflectionPrompt(), *reading->reflectionPrompt);
    EXPECT_FALSE(reading->breathExercise.has_value());
}

TEST(RuntimePlan, allowanceLineReportsTheUsedAndRemainingTime)
{
    const auto plan = RuntimePlan::evaluate({control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear)},
        {tracked(firstID, 1700)}, std::nullopt, visit, now, calendar);
    ASSERT_TRUE(plan.has_value());
    // The status text receives seconds for the used and remaining time but minutes for the limit:
    // 1700 used, 1800 - 1700 = 100 left, out of 30.
    EXPECT_EQ(plan->allowanceStatusCopy(u"News"_s), QuorvaneAllowanceStatusText::statusCopy(u"News"_s, 1700, 100, 30));

    const auto blocked = RuntimePlan::evaluate(
        {control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), lastYear)}, {}, std::nullopt,
        visit, now, calendar);
    ASSERT_TRUE(blocked.has_value());
    // A control that allows no time has nothing to report as used or left, so the line is absent
    // rather than showing zeros.
    EXPECT_FALSE(blocked->allowanceStatusCopy(u"News"_s).has_value());
}

} // namespace
} // namespace quorvane
