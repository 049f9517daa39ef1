/*
 * Checks how one day's journeys, sessions, unlock counts and controls become a daily score record,
 * and how a progress value fills in past days that still lack one. A journey number ties events to
 * session evidence, because both derive the same UUID from it. The DailyScoreProgress tests feed
 * the result of resolvingPendingDays back in, since records, leftover evidence and ineligible days
 * carry over between calls. With now as the moment, today is 12 March 2025 and 11 March the newest
 * finished day.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/scores/daily-score-day-resolution.h"
#include "focus-runtime/scores/daily-score-progress.h"

#include "ledger/scoring/quorvane-daily-score-calculator.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Kind = QuorvaneDailyScoreRecordResolution::Kind;
using Stage = QuorvaneJourneyStage;

/// Wednesday 12 March 2025; the day resolved below is Tuesday the 11th.
const Date created = at(calendar, 2025, 3, 1, 9);
const QUuid goneID = uuid(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");

// Pads the number with zeros to the twelve digits of a UUID's last group, so 1 gives
// 00000000-0000-4000-8000-000000000001.
QUuid journey(int number)
{
    return uuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

// The id is a version 5 UUID hashed from journey id and stage number, so it is the same on every
// run. Two events with the same journey and stage would share an id, whatever their time or
// control.
QuorvaneJourneyEvent event(int journeyNumber, const QUuid &controlID, Stage stage, Date occurredAt,
    QuorvaneJourneyPath path = QuorvaneJourneyPath::Friction)
{
    return QuorvaneJourneyEvent {
        .id = QUuid::createUuidV5(journey(journeyNumber), QString::number(static_cast<int>(stage))),
        .journeyID = journey(journeyNumber),
        .controlID = controlID,
        .path = path,
        .stage = stage,
        .occurredAt = occurredAt};
}

/// A journey that reached the blocked page and started a session at `moment`.
QList<QuorvaneJourneyEvent> startedJourney(int journeyNumber, const QUuid &controlID, Date moment)
{
    return {event(journeyNumber, controlID, Stage::Requested, moment),
        event(journeyNumber, controlID, Stage::AllowedSessionStarted, moment)};
}

// The session takes the journey's own id, so pass the number of the journey that started it.
// Without endedEarlyAt it runs for its full grant.
QuorvaneAllowedSessionEvidence evidence(int journeyNumber, const QUuid &controlID, Date startedAt, double duration,
    std::optional<Date> endedEarlyAt = std::nullopt)
{
    return QuorvaneAllowedSessionEvidence {.id = journey(journeyNumber),
        .controlID = controlID,
        .startedAt = startedAt,
        .grantedDuration = duration,
        .endedEarlyAt = endedEarlyAt};
}

// Expected figures elsewhere come from these rules: 30 and 20 minutes add up to 3000 seconds of
// allowance, and 30/20 plus 20/10 gives 3.5 available sessions.
QList<Control> twoLimitedControls()
{
    return {control(firstID, {u"news.example"_s}, someTime(30, 20), created),
        control(secondID, {u"video.example"_s}, someTime(20, 10), created)};
}

// Passes one moment both as the time of judging and as the finalizing time, for tests that do not
// compare the two.
QuorvaneDailyScoreRecordResolution resolve(const QString &dayKey, const QList<Control> &controls,
    const QList<QuorvaneJourneyEvent> &events, const QList<QuorvaneAllowedSessionEvidence> &sessions, Date moment,
    bool finalizing = true, const QList<DayRecord> &records = {})
{
    return resolveDailyScoreDay(dayKey, controls, records, events, sessions, moment, moment, calendar, finalizing);
}

TEST(DailyScoreDay, finishedDayBecomesAMacOSV3Record)
{
    const Date started = at(calendar, 2025, 3, 11, 10, 5);
    // Journey 1 is the one friction journey that counts and journey 2 the breaker one. Journey 3
    // comes a minute before the day begins and journey 4 has a control outside the list, so
    // neither is counted.
    const QList<QuorvaneJourneyEvent> events {event(1, firstID, Stage::Requested, at(calendar, 2025, 3, 11, 10)),
        event(1, firstID, Stage::RequirementCompleted, started),
        event(1, firstID, Stage::AllowedSessionStarted, started),
        event(2, secondID, Stage::Requested, at(calendar, 2025, 3, 11, 11), QuorvaneJourneyPath::Breaker),
        event(3, firstID, Stage::Requested, at(calendar, 2025, 3, 10, 23, 59)),
        event(4, goneID, Stage::Requested, at(calendar, 2025, 3, 11, 12))};
    // Session 1 was granted 600 seconds and ended after 300, leaving 300 stopped early. Journey 2
    // has no AllowedSessionStarted event, so the 900 seconds of its session are not counted.
    const QList<QuorvaneAllowedSessionEvidence> sessions {
        evidence(1, firstID, started, 600.0, started.addingSeconds(300.0)),
        evidence(2, secondID, at(calendar, 2025, 3, 11, 11, 30), 900.0)};
    // Only the first record counts, as the second has an unlisted control and the third another
    // day. The breaker journey above does not add to breakerCount either, or it would be 2.
    const QList<DayRecord> records {
        DayRecord {.controlID = secondID, .dayKey = u"2025-03-11"_s, .overLimitUnlockCount = 1},
        DayRecord {.controlID = goneID, .dayKey = u"2025-03-11"_s, .overLimitUnlockCount = 5},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-10"_s, .overLimitUnlockCount = 7}};
    const Date finalizedAt = now.addingSeconds(1.0);

    const QuorvaneDailyScoreRecordResolution resolution = resolveDailyScoreDay(
        u"2025-03-11"_s, twoLimitedControls(), records, events, sessions, now, finalizedAt, calendar, true);
    ASSERT_EQ(resolution.kind(), Kind::Finalized);
    const QuorvaneDailyScoreInput input {.formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV3,
        .grantedSessionSeconds = 600,
        .stoppedEarlySessionSeconds = 300,
        .allowanceSeconds = 3000,
        .startedSessionCount = 1,
        .availableSessionCount = 3.5,
        .shieldJourneyCount = 1,
        .breakerCount = 1,
        .backToBackTransitionCount = 0,
        .qualifyingBackToBackTransitionCount = 0,
        .controlCount = 2,
        .controlledTargetCount = 0};
    EXPECT_EQ(*resolution.record(),
        march11ScoreRecord(input,
            {QuorvaneJourneyAggregate {.path = QuorvaneJourneyPath::Friction,
                 .requestedCount = 1,
                 .requirementCompletedCount = 1,
                 .allowedSessionStartedCount = 1},
                QuorvaneJourneyAggregate {.path = QuorvaneJourneyPath::Breaker,
                    .requestedCount = 1,
                    .requirementCompletedCount = 0,
                    .allowedSessionStartedCount = 0}},
            now, finalizedAt));
}

// A day includes its start and excludes its end. The event at 00:00 on the 11th is therefore
// missing from the 10th and counted once on the 11th.
TEST(DailyScoreDay, aMomentAtMidnightBelongsToTheDayItStarts)
{
    const Date midnight = at(calendar, 2025, 3, 11);
    const QList<QuorvaneJourneyEvent> events {event(1, firstID, Stage::Requested, midnight)};
    const QList<QuorvaneAllowedSessionEvidence> sessions {evidence(1, firstID, midnight, 600.0)};
    const auto before = resolve(u"2025-03-10"_s, twoLimitedControls(), events, sessions, now);
    const auto after = resolve(u"2025-03-11"_s, twoLimitedControls(), events, sessions, now);
    ASSERT_EQ(before.kind(), Kind::Finalized);
    ASSERT_EQ(after.kind(), Kind::Finalized);
    EXPECT_EQ(before.record()->input.shieldJourneyCount, 0);
    EXPECT_EQ(after.record()->input.shieldJourneyCount, 1);
    // A path without journeys still has its aggregate, with zero counts; first() on an empty list
    // would be invalid.
    EXPECT_EQ(before.record()->journeyAggregates.first().requestedCount, 0);
}

TEST(DailyScoreDay, daysThatCannotBeScoredYetOrEver)
{
    // With 1800 seconds granted, a session from 23:50 ends at 00:20 on the 12th. At 00:05 it still
    // runs and the day stays pending; at exactly 00:20 it counts as over.
    const Date lateStart = at(calendar, 2025, 3, 11, 23, 50);
    const QList<QuorvaneJourneyEvent> lateJourney = startedJourney(1, firstID, lateStart);
    // Used for refused evidence. An early end must lie before the full duration, so 600 of 600
    // seconds is invalid. A zero duration is refused even though no journey event accompanies it.
    const Date start = at(calendar, 2025, 3, 11, 10);
    const QList<QuorvaneJourneyEvent> startedAtTen = startedJourney(1, firstID, start);
    const auto pending
        = [](QuorvaneDailyScorePendingReason reason) { return QuorvaneDailyScoreRecordResolution::pending(reason); };
    const auto invalid = [&](QuorvaneDailyScoreCalculationError::Case error) {
        return pending(QuorvaneDailyScorePendingReason::invalidEvidence(QuorvaneDailyScoreCalculationError(error)));
    };
    const struct {
        const char *name;
        QString dayKey;
        // A control created at 00:00 on the 12th misses the 11th: a day needs a control that
        // exists at its last second, otherwise it is ineligible rather than pending.
        QList<Control> controls;
        QList<QuorvaneJourneyEvent> events;
        QList<QuorvaneAllowedSessionEvidence> sessions;
        Date moment;
        // Decides the fate of a day that is not over: with true, the 12th is pending as
        // incomplete; with false, the same inputs are scored.
        bool finalizing;
        // Empty means the day is expected to be scored, and then only the kind is checked.
        std::optional<QuorvaneDailyScoreRecordResolution> expected;
    } cases[] = {
        {"not a day key", u"yesterday"_s, twoLimitedControls(), {}, {}, now, true,
            pending(QuorvaneDailyScorePendingReason::invalidDayKey())},
        {"today while finalizing", u"2025-03-12"_s, twoLimitedControls(), {}, {}, now, true,
            pending(QuorvaneDailyScorePendingReason::incompleteSource())},
        {"today provisionally", u"2025-03-12"_s, twoLimitedControls(), {}, {}, now, false, std::nullopt},
        {"no control yet at the day's last second", u"2025-03-11"_s,
            {control(firstID, {u"news.example"_s}, someTime(30, 20), at(calendar, 2025, 3, 12))}, {}, {}, now, true,
            QuorvaneDailyScoreRecordResolution::ineligibleNoControls()},
        {"session running past midnight", u"2025-03-11"_s, twoLimitedControls(), lateJourney,
            {evidence(1, firstID, lateStart, 1800.0)}, at(calendar, 2025, 3, 12, 0, 5), true,
            pending(QuorvaneDailyScorePendingReason::incompleteSource())},
        {"session over after midnight", u"2025-03-11"_s, twoLimitedControls(), lateJourney,
            {evidence(1, firstID, lateStart, 1800.0)}, at(calendar, 2025, 3, 12, 0, 20), true, std::nullopt},
        {"early end at the full duration", u"2025-03-11"_s, twoLimitedControls(), startedAtTen,
            {evidence(1, firstID, start, 600.0, start.addingSeconds(600.0))}, now, true,
            invalid(QuorvaneDailyScoreCalculationError::Case::InvalidSessionDuration)},
        {"session of no length", u"2025-03-11"_s, twoLimitedControls(), {}, {evidence(1, secondID, start, 0.0)}, now,
            true, invalid(QuorvaneDailyScoreCalculationError::Case::InvalidNegativeCount)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto resolution = resolve(c.dayKey, c.controls, c.events, c.sessions, c.moment, c.finalizing);
        if (c.expected)
            EXPECT_EQ(resolution, *c.expected);
        else
            EXPECT_EQ(resolution.kind(), Kind::Finalized);
    }
}

// An early end may equal the start, though not the full duration. Nothing was used, so the whole
// grant is given back, and 600.4 seconds become 600 in both fields.
TEST(DailyScoreDay, sessionStoppedAtItsStartGivesBackItsWholeLength)
{
    const Date start = at(calendar, 2025, 3, 11, 10);
    const auto resolution = resolve(u"2025-03-11"_s, twoLimitedControls(), startedJourney(1, firstID, start),
        {evidence(1, firstID, start, 600.4, start)}, now);
    ASSERT_EQ(resolution.kind(), Kind::Finalized);
    EXPECT_EQ(resolution.record()->input.grantedSessionSeconds, 600);
    EXPECT_EQ(resolution.record()->input.stoppedEarlySessionSeconds, 600);
}

// Neither control gives time on the 11th: one allows none, the other applies at weekends and the
// 11th is a Tuesday. The session and its journey leave zeros, yet the over-limit unlocks count as
// breakers and both controls stay in controlCount.
TEST(DailyScoreDay, controlsWithoutTimeCountOnlyTheirOverLimitUnlocks)
{
    Control weekendOnly = control(secondID, {u"video.example"_s}, someTime(30, 10), created);
    weekendOnly.schedule.days = {QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};
    const QList<Control> controls {
        control(firstID, {u"news.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), created), weekendOnly};
    const Date start = at(calendar, 2025, 3, 11, 10);
    const auto resolution = resolve(u"2025-03-11"_s, controls,
        {event(1, firstID, Stage::Requested, start), event(1, firstID, Stage::AllowedSessionStarted, start)},
        {evidence(1, firstID, start, 600.0)}, now, true,
        {DayRecord {.controlID = firstID, .dayKey = u"2025-03-11"_s, .overLimitUnlockCount = 2}});
    ASSERT_EQ(resolution.kind(), Kind::Finalized);
    const QuorvaneDailyScoreInput &input = resolution.record()->input;
    EXPECT_EQ(input.allowanceSeconds, 0);
    EXPECT_EQ(input.availableSessionCount, 0.0);
    EXPECT_EQ(input.grantedSessionSeconds, 0);
    EXPECT_EQ(input.startedSessionCount, 0);
    EXPECT_EQ(input.shieldJourneyCount, 0);
    EXPECT_EQ(input.breakerCount, 2);
    EXPECT_EQ(input.controlCount, 2);
}

// The session began 60 seconds ago with 600 granted, so 540 are left, and a score is given anyway.
// There is none when the only control is created a day after now.
TEST(DailyScoreDay, provisionalScoreOfTodayDoesNotWaitForRunningSessions)
{
    const Date start = now.addingSeconds(-60);
    const auto result = provisionalDailyScore(twoLimitedControls(), {}, startedJourney(1, firstID, start),
        {evidence(1, firstID, start, 600.0)}, now, calendar);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(provisionalDailyScore(
        {control(firstID, {u"news.example"_s}, someTime(30, 20), now.addingSeconds(86400))}, {}, {}, {}, now, calendar)
                     .has_value());
}

// Adds the formula version because one day can hold records of several formulas. The list's order
// is kept, so comparisons check sorting too.
QList<QString> dayKeysOf(const QList<QuorvaneDailyScoreRecord> &records)
{
    QList<QString> keys;
    for (const auto &record : records)
        keys.append(record.dayKey + u'/' + rawValue(record.input.formulaVersion));
    return keys;
}

// Without a stored observation start, the first call takes today as the start, so even the 11th
// gets no record despite its evidence. Older evidence is dropped, while the event at 00:00 on the
// 12th is today's and stays.
TEST(DailyScoreProgress, firstResolutionStartsObservingTodayAndPrunesOlderEvidence)
{
    const DailyScoreProgress start {
        .journeyEvents = {event(1, firstID, Stage::Requested, at(calendar, 2025, 3, 11, 23)),
            event(2, firstID, Stage::Requested, at(calendar, 2025, 3, 12))},
        .allowedSessionEvidence = {evidence(1, firstID, at(calendar, 2025, 3, 11, 23), 60.0),
            evidence(2, firstID, at(calendar, 2025, 3, 12, 9), 60.0)}};
    const DailyScoreProgress resolved = start.resolvingPendingDays(twoLimitedControls(), {}, now, calendar);
    EXPECT_EQ(resolved.observationStartedDayKey, u"2025-03-12"_s);
    EXPECT_TRUE(resolved.records.isEmpty());
    EXPECT_EQ(resolved.journeyEvents, (QList {start.journeyEvents[1]}));
    EXPECT_EQ(resolved.allowedSessionEvidence, (QList {start.allowedSessionEvidence[1]}));
}

// The walk covers the 7th to the 11th. The control dates from noon on the 9th, so the 7th and 8th
// become ineligible. The 9th has only an iOS record and gains a macOS one, the 10th keeps its
// older macOS record without a second, and the 11th is already marked ineligible.
TEST(DailyScoreProgress, walksEveryUnresolvedPastDayOnce)
{
    QuorvaneDailyScoreRecord iosRecord;
    iosRecord.dayKey = u"2025-03-09"_s;
    iosRecord.input.formulaVersion = QuorvaneDailyScoreFormulaVersion::IosV3;
    QuorvaneDailyScoreRecord macRecord;
    macRecord.dayKey = u"2025-03-10"_s;
    macRecord.input.formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV2;
    const QList<Control> controls {
        control(firstID, {u"news.example"_s}, someTime(30, 20), at(calendar, 2025, 3, 9, 12))};
    const DailyScoreProgress start {.records = {macRecord, iosRecord},
        .observationStartedDayKey = u"2025-03-07"_s,
        .ineligibleDayKeys = {u"2025-03-11"_s}};

    const DailyScoreProgress resolved = start.resolvingPendingDays(controls, {}, now, calendar);
    EXPECT_EQ(dayKeysOf(resolved.records),
        (QList<QString> {u"2025-03-09/ios-v3"_s, u"2025-03-09/macos-v3"_s, u"2025-03-10/macos-v2"_s}));
    EXPECT_EQ(resolved.ineligibleDayKeys, (QList<QString> {u"2025-03-07"_s, u"2025-03-08"_s, u"2025-03-11"_s}));
    EXPECT_EQ(resolved.observationStartedDayKey, u"2025-03-07"_s);
    EXPECT_EQ(resolved.resolvingPendingDays(controls, {}, now, calendar), resolved);
}

// The session runs from 23:50 on the 10th to 00:20 on the 11th. At 00:05 the 9th can be scored but
// the 10th must wait, and dropping its evidence meanwhile would lose the session.
TEST(DailyScoreProgress, aSessionStillRunningHoldsTheWalkAndKeepsTheEvidence)
{
    const Date lateStart = at(calendar, 2025, 3, 10, 23, 50);
    const DailyScoreProgress start {.journeyEvents = startedJourney(1, firstID, lateStart),
        .allowedSessionEvidence = {evidence(1, firstID, lateStart, 1800.0)},
        .observationStartedDayKey = u"2025-03-09"_s};

    const DailyScoreProgress waiting
        = start.resolvingPendingDays(twoLimitedControls(), {}, at(calendar, 2025, 3, 11, 0, 5), calendar);
    EXPECT_EQ(dayKeysOf(waiting.records), (QList<QString> {u"2025-03-09/macos-v3"_s}));
    EXPECT_EQ(waiting.journeyEvents, start.journeyEvents);
    EXPECT_EQ(waiting.allowedSessionEvidence, start.allowedSessionEvidence);

    const DailyScoreProgress done = waiting.resolvingPendingDays(twoLimitedControls(), {}, now, calendar);
    EXPECT_EQ(dayKeysOf(done.records),
        (QList<QString> {u"2025-03-09/macos-v3"_s, u"2025-03-10/macos-v3"_s, u"2025-03-11/macos-v3"_s}));
    // All 1800 seconds go to the day the session started, including the 20 minutes after midnight.
    EXPECT_EQ(done.records[1].input.grantedSessionSeconds, 1800);
    EXPECT_TRUE(done.journeyEvents.isEmpty());
    EXPECT_TRUE(done.allowedSessionEvidence.isEmpty());
}

// A negative duration leaves the 10th without a record, but unlike a running session it does not
// hold the walk, so the 11th is still scored. Pruning goes by day: the 9th and 11th lose their
// evidence, while the unresolved 10th and today keep theirs.
TEST(DailyScoreProgress, refusedEvidenceNeitherBlocksLaterDaysNorOldEvidenceFromBeingPruned)
{
    const Date broken = at(calendar, 2025, 3, 10, 9);
    const DailyScoreProgress start {.journeyEvents = {event(1, firstID, Stage::Requested, at(calendar, 2025, 3, 9, 9)),
                                        event(2, secondID, Stage::Requested, broken),
                                        event(3, firstID, Stage::Requested, at(calendar, 2025, 3, 11, 9)),
                                        event(4, firstID, Stage::Requested, now)},
        .allowedSessionEvidence
        = {evidence(2, secondID, broken, -5.0), evidence(5, firstID, at(calendar, 2025, 3, 11, 9), 60.0)},
        .observationStartedDayKey = u"2025-03-09"_s};

    const DailyScoreProgress resolved = start.resolvingPendingDays(twoLimitedControls(), {}, now, calendar);
    EXPECT_EQ(dayKeysOf(resolved.records), (QList<QString> {u"2025-03-09/macos-v3"_s, u"2025-03-11/macos-v3"_s}));
    EXPECT_EQ(resolved.journeyEvents, (QList {start.journeyEvents[1], start.journeyEvents[3]}));
    EXPECT_EQ(resolved.allowedSessionEvidence, (QList {start.allowedSessionEvidence[0]}));
    // The refused day is tried again and fails the same way, without altering anything.
    EXPECT_EQ(resolved.resolvingPendingDays(twoLimitedControls(), {}, now, calendar), resolved);

    // Once the control the refused session belongs to is gone, its day is scored without it.
    const QList<Control> firstOnly {twoLimitedControls().first()};
    // The 10th now resolves and its record goes between the two existing ones; with no unresolved
    // past day left, only today's event survives.
    const DailyScoreProgress later = resolved.resolvingPendingDays(firstOnly, {}, now, calendar);
    EXPECT_EQ(dayKeysOf(later.records),
        (QList<QString> {u"2025-03-09/macos-v3"_s, u"2025-03-10/macos-v3"_s, u"2025-03-11/macos-v3"_s}));
    EXPECT_EQ(later.journeyEvents, (QList {start.journeyEvents[3]}));
    EXPECT_TRUE(later.allowedSessionEvidence.isEmpty());
}

} // namespace
} // namespace quorvane
