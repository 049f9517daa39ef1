/*
 * Exercises how two copies of one account's data, a primary and a secondary, combine into a single
 * result. The first test sends a full record from both sides through mergedAccountData; later ones
 * take the separate rules in turn, mostly with small tables of cases around a deciding boundary.
 * Lists merge by key: primary entries keep their places, a secondary entry with a known key
 * competes with the entry already there, and one with a new key is appended. Expected values are
 * built with the same helper functions as the inputs, so whole records can be compared for
 * equality.
 */
#include "account-data-test-support.h"

#include "focus-runtime/account-data/focus-runtime-account-data-merge.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Fixed ids let a test build the same record twice, once as input and once as expectation, and
// compare the two. Random ids would also hide which entries are meant to share a key.
const QUuid firstControl = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUuid secondControl = uuid(u"11111111-2222-4333-8444-555555555555");
const QUuid firstRequest = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");
const QUuid secondRequest = uuid(u"22222222-3333-4444-8555-666666666666");
const QUuid firstEvent = uuid(u"33333333-4444-4555-8666-777777777777");
const QUuid secondEvent = uuid(u"44444444-5555-4666-8777-888888888888");

// The opening rule and date are constant, so two controls made here differ only by the id and
// domain passed in.
Control namedControl(const QUuid &id, const QString &domain)
{
    return testing_support::control(id, {domain}, QuorvaneControlOpeningRule::allowNoTime(), Date {7.0e8});
}

// Equal arguments give equal evidence, because the duration and the absent early end are fixed.
// The expected lists rely on this when they rebuild an entry instead of reading it from the input.
QuorvaneAllowedSessionEvidence evidence(const QUuid &requestID, const QUuid &controlID, Date startedAt)
{
    return QuorvaneAllowedSessionEvidence {
        .id = requestID, .controlID = controlID, .startedAt = startedAt, .grantedDuration = 600.0, .endedEarlyAt = {}};
}

// The stack count alone tells two preferences apart, so it serves as a marker for the side a
// merged preference came from.
QuorvaneFrictionPreference preference(qint64 stackCount)
{
    return QuorvaneFrictionPreference {.configurations = {}, .stackCount = stackCount};
}

// Order and repeats are preserved, so comparing the returned keys also checks the sequence of the
// merged records.
QList<QString> dayKeysOf(const QList<QuorvaneRuntimeDayRecord> &records)
{
    QList<QString> keys;
    for (const auto &record : records)
        keys.append(record.dayKey);
    return keys;
}

// The record one device stored for an account and the record another device kept for the same account.
TEST(AccountDataMerge, twoDevicesRecordsOfOneAccountCombineByTheRules)
{
    // This finalized day is later than the secondary's 2024-05-01 while both tracking versions are
    // 1. The primary's tracking is therefore chosen, and its day becomes the cutoff for the streak
    // records of both sides.
    QuorvaneRuntimeStreakState primaryBaseline;
    primaryBaseline.currentStreak = 3;
    primaryBaseline.lastFinalizedDayKey = u"2024-05-03"_s;
    const FocusRuntimeAccountData primary {.controls = {namedControl(firstControl, u"news.example"_s)},
        .activeControlID = std::nullopt,
        .dayActivity
        = {.dayRecords = {dayRecord(firstControl, u"2024-05-10"_s, 100), dayRecord(firstControl, u"2024-05-11"_s, 50)},
            .streakHistory = FocusStreakHistory {.records
                = {streakDay(u"2024-05-03"_s), streakDay(u"2024-05-04"_s, 10), streakDay(u"2024-05-05"_s, 20)},
                .tracking = FocusStreakTracking {.version = 1, .baseline = primaryBaseline}},
            .dailyScoreRecords
            = {scoreRecord(QuorvaneDailyScoreFormulaVersion::MacOSV3, u"2024-05-10"_s, Date {7.0e8}, u"primary"_s)},
            .journeyEvents = {journeyEvent(firstEvent, firstRequest, QuorvaneJourneyStage::Requested, Date {7.0e8})},
            .allowedSessionEvidence = {evidence(firstRequest, firstControl, Date {7.0e8})},
            .dailyScoreObservationStartedDayKey = u"2024-03-10"_s,
            .dailyScoreIneligibleDayKeys = {u"2024-01-05"_s, u"2024-01-02"_s}},
        .frictionPreference = preference(2)};
    // The day records are deliberately out of order and hold the second control's 2024-05-12
    // twice, with 10 and then 30. The other two entries collide with primary keys: 90 loses to the
    // primary's 100 for 2024-05-10, while the fuller record for 2024-05-11 outweighs the primary's
    // 50.
    const FocusRuntimeAccountData secondary {.controls = {namedControl(secondControl, u"video.example"_s)},
        .activeControlID = secondControl,
        .dayActivity
        = {.dayRecords = {dayRecord(secondControl, u"2024-05-12"_s, 10),
               dayRecord(firstControl, u"2024-05-11"_s, 80, {{u"news.example"_s, 80}}, {{9, 80}}),
               dayRecord(secondControl, u"2024-05-12"_s, 30), dayRecord(firstControl, u"2024-05-10"_s, 90)},
            .streakHistory
            = FocusStreakHistory {.records = {streakDay(u"2024-05-02"_s), streakDay(u"2024-05-03"_s, 0, 4),
                                      streakDay(u"2024-05-05"_s, 0, 0, QuorvaneRuntimeDayMissReason::NoControl),
                                      streakDay(u"2024-05-06"_s, 5)},
                .tracking = tracking(1, u"2024-05-01"_s)},
            .dailyScoreRecords = {scoreRecord(QuorvaneDailyScoreFormulaVersion::MacOSV3, u"2024-05-10"_s,
                                      Date {7.0e8 + 1}, u"secondary"_s),
                scoreRecord(QuorvaneDailyScoreFormulaVersion::MacOSV2, u"2024-05-10"_s, Date {7.0e8})},
            .journeyEvents = {journeyEvent(firstEvent, firstRequest, QuorvaneJourneyStage::Cancelled, Date {7.1e8}),
                journeyEvent(secondEvent, secondRequest, QuorvaneJourneyStage::Requested, Date {7.1e8})},
            .allowedSessionEvidence
            = {evidence(secondRequest, firstControl, Date {7.1e8}), evidence(firstRequest, firstControl, Date {7.0e8})},
            .dailyScoreObservationStartedDayKey = u"2024-02-01"_s,
            .dailyScoreIneligibleDayKeys = {u"2024-01-02"_s, u"2024-01-09"_s}},
        .frictionPreference = preference(4)};

    const FocusRuntimeAccountData merged = mergedAccountData(primary, secondary);

    // The control list and the active id are decided separately. The list is the primary's because
    // it is not empty; the id comes from the secondary because the primary has none, even though
    // the kept list does not contain that control.
    EXPECT_EQ(merged.controls, primary.controls);
    EXPECT_EQ(merged.activeControlID, secondControl);
    // The primary's order first; the repeated secondary key folds into its own first occurrence.
    EXPECT_EQ(merged.dayActivity.dayRecords,
        (QList<DayRecord> {dayRecord(firstControl, u"2024-05-10"_s, 100),
            dayRecord(firstControl, u"2024-05-11"_s, 80, {{u"news.example"_s, 80}}, {{9, 80}}),
            dayRecord(secondControl, u"2024-05-12"_s, 30)}));
    EXPECT_EQ(merged.dayActivity.streakHistory.tracking, primary.dayActivity.streakHistory.tracking);
    // The cutoff day 2024-05-03 and everything before it are gone from both sides.
    EXPECT_EQ(dayKeysOf(merged.dayActivity.streakHistory.records),
        (QList<QString> {u"2024-05-04"_s, u"2024-05-05"_s, u"2024-05-06"_s}));
    // Both sides hold 2024-05-05. The primary's is a plain day with 20, the secondary's carries a
    // miss reason, and the miss wins. Index 1 is that day because 2024-05-04 comes first.
    EXPECT_EQ(merged.dayActivity.streakHistory.records.at(1).missedReason, QuorvaneRuntimeDayMissReason::NoControl);
    // The at() calls below need valid indexes, so a wrong size has to end the test here. Two
    // records are expected from three inputs: the MacOSV3 pair shares version and day and
    // collapses, while MacOSV2 on the same day is a key of its own.
    ASSERT_EQ(merged.dayActivity.dailyScoreRecords.size(), 2);
    // The secondary's record is one second later (7.0e8 + 1 against 7.0e8), so it replaces the
    // primary's but takes over its position at the front.
    EXPECT_EQ(merged.dayActivity.dailyScoreRecords.at(0).timeZoneIdentifier, u"secondary"_s);
    EXPECT_EQ(
        merged.dayActivity.dailyScoreRecords.at(1).input.formulaVersion, QuorvaneDailyScoreFormulaVersion::MacOSV2);
    // For the shared event id the primary's Requested stays, although the secondary's Cancelled
    // has a later date. Only the event with an unknown id is added.
    EXPECT_EQ(merged.dayActivity.journeyEvents,
        (QList<QuorvaneJourneyEvent> {
            primary.dayActivity.journeyEvents.at(0), secondary.dayActivity.journeyEvents.at(1)}));
    // The secondary lists the shared request last, yet it comes first here because the primary's
    // order leads. It appears once, not twice.
    EXPECT_EQ(merged.dayActivity.allowedSessionEvidence,
        (QList<QuorvaneAllowedSessionEvidence> {
            evidence(firstRequest, firstControl, Date {7.0e8}), evidence(secondRequest, firstControl, Date {7.1e8})}));
    // The earlier of the two days is kept, even though it is the secondary's.
    EXPECT_EQ(merged.dayActivity.dailyScoreObservationStartedDayKey, u"2024-02-01"_s);
    // The ineligible days form a sorted union: the primary's own list was unsorted, and
    // 2024-01-02, present on both sides, appears once.
    EXPECT_EQ(merged.dayActivity.dailyScoreIneligibleDayKeys,
        (QList<QString> {u"2024-01-02"_s, u"2024-01-05"_s, u"2024-01-09"_s}));
    // A present primary preference stays as it is; the secondary's higher stack count of 4 has no
    // influence.
    EXPECT_EQ(merged.frictionPreference, preference(2));
}

TEST(AccountDataMerge, controlsAreTakenWholeFromOneSideOnly)
{
    FocusRuntimeAccountData withControls;
    withControls.controls = {namedControl(firstControl, u"news.example"_s)};
    FocusRuntimeAccountData otherControls;
    // The request id is used here just as another distinct control id. Two controls against one
    // make sure that the longer list does not win by its length.
    otherControls.controls
        = {namedControl(secondControl, u"video.example"_s), namedControl(secondRequest, u"clips.example"_s)};

    // The secondary's controls count only when the primary has none. One primary control is enough
    // to keep the secondary's two out, and an empty secondary does not clear the primary's list.
    EXPECT_EQ(mergedAccountData(FocusRuntimeAccountData::empty(), otherControls).controls, otherControls.controls);
    EXPECT_EQ(mergedAccountData(withControls, otherControls).controls, withControls.controls);
    EXPECT_EQ(mergedAccountData(withControls, FocusRuntimeAccountData::empty()).controls, withControls.controls);
}

TEST(AccountDataMerge, optionalMembersKeepThePrimaryWhenPresent)
{
    // Neither optional is set on the primary yet, so the first two checks show the secondary
    // filling the gaps. Setting them afterwards on the same object shows that a present value is
    // not overwritten.
    FocusRuntimeAccountData primary;
    FocusRuntimeAccountData secondary;
    secondary.activeControlID = secondControl;
    secondary.frictionPreference = preference(3);
    EXPECT_EQ(mergedAccountData(primary, secondary).activeControlID, secondControl);
    EXPECT_EQ(mergedAccountData(primary, secondary).frictionPreference, preference(3));

    primary.activeControlID = firstControl;
    primary.frictionPreference = preference(1);
    EXPECT_EQ(mergedAccountData(primary, secondary).activeControlID, firstControl);
    EXPECT_EQ(mergedAccountData(primary, secondary).frictionPreference, preference(1));
    // Merging two empty accounts has to give an empty account again, so the merge may not fill in
    // values of its own.
    EXPECT_EQ(mergedAccountData(FocusRuntimeAccountData::empty(), FocusRuntimeAccountData::empty()),
        FocusRuntimeAccountData::empty());
}

TEST(DayRecordMerge, heavierSecondaryReplacesTheRecordWhole)
{
    // The weight of this record is 60 tracked + 30 for the domain + 30 for the hour = 120, the
    // number the case names refer to.
    const DayRecord primary = dayRecord(firstControl, u"2024-05-01"_s, 60, {{u"news.example"_s, 30}}, {{9, 30}});
    // The secondary adds 40 and 20 from its maps to the tracked value, so 59, 60 and 61 give 119,
    // 120 and 121. This sits right around the tie, where the primary has to stay.
    constexpr struct {
        const char *name;
        qint64 secondaryTracked;
        bool replaces;
    } cases[] = {
        {"lighter (119 against 120)", 59, false}, {"equal weight", 60, false}, {"heavier (121 against 120)", 61, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The maps differ from the primary's, so a partial combination would show.
        const DayRecord secondary
            = dayRecord(firstControl, u"2024-05-01"_s, c.secondaryTracked, {{u"video.example"_s, 40}}, {{14, 20}});
        const QList<DayRecord> merged = mergeDayRecords({primary}, {secondary});
        ASSERT_EQ(merged.size(), 1);
        EXPECT_EQ(merged.at(0), c.replaces ? secondary : primary);
    }
}

// The eight contributions are distinct powers of two, from 1 to 128, so a wrong sum points to its
// cause. If the domain entry with 4 were left out, for example, the result would be 251 instead of
// 255.
TEST(DayRecordMerge, weightCountsEveryCounterAndMap)
{
    DayRecord record
        = dayRecord(firstControl, u"2024-05-01"_s, 1, {{u"a.example"_s, 2}, {u"b.example"_s, 4}}, {{1, 8}, {2, 16}});
    record.grantedSessionCount = 32;
    record.overLimitUnlockCount = 64;
    record.randomFrictionAttemptCount = 128;
    EXPECT_EQ(dayRecordActivityWeight(record), 255);

    // Two more granted sessions outweigh a record that only differs in where its seconds were counted.
    DayRecord busier = dayRecord(firstControl, u"2024-05-01"_s, 1);
    // The weight becomes 1 + 2 = 3 against 2, so the record with fewer tracked seconds wins.
    // Comparing tracked time alone would keep the other one.
    busier.grantedSessionCount = 2;
    EXPECT_EQ(mergeDayRecords({dayRecord(firstControl, u"2024-05-01"_s, 2)}, {busier}).at(0), busier);
}

TEST(DayRecordMerge, hugeStoredCountsSaturateInsteadOfOverflowing)
{
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    // Two maximum values plus 5 cannot be held in a qint64, and signed overflow is undefined
    // behaviour in C++. The sum has to stop at the limit instead of wrapping to a negative weight,
    // which would make the heaviest record lose.
    DayRecord stored = dayRecord(firstControl, u"2024-05-01"_s, maximum, {{u"news.example"_s, maximum}});
    stored.grantedSessionCount = 5;
    EXPECT_EQ(dayRecordActivityWeight(stored), maximum);
    // The same holds downwards: twice the negated maximum lies below the smallest qint64, so the
    // weight stops at that minimum.
    DayRecord negative = dayRecord(firstControl, u"2024-05-01"_s, -maximum, {{u"news.example"_s, -maximum}});
    EXPECT_EQ(dayRecordActivityWeight(negative), std::numeric_limits<qint64>::min());
    // Both saturate at the same weight, so the primary stays.
    EXPECT_EQ(mergeDayRecords({stored}, {dayRecord(firstControl, u"2024-05-01"_s, maximum, {{u"a.example"_s, 1}})}),
        QList<DayRecord> {stored});
}

TEST(KeyedMerge, repeatedSecondaryKeyFoldsIntoItsFirstOccurrence)
{
    // The secondary is folded in step by step. The second control's 5 is new and appended, the 7
    // is appended after it, the 9 then replaces the 5 in place, and the final 1 is lighter and
    // changes nothing. The result follows first occurrences, not the position of the winning
    // record.
    const QList<DayRecord> primary {dayRecord(firstControl, u"2024-05-01"_s, 10)};
    const QList<DayRecord> secondary {dayRecord(secondControl, u"2024-05-01"_s, 5),
        dayRecord(firstControl, u"2024-05-02"_s, 7), dayRecord(secondControl, u"2024-05-01"_s, 9),
        dayRecord(secondControl, u"2024-05-01"_s, 1)};
    EXPECT_EQ(mergeDayRecords(primary, secondary),
        (QList<DayRecord> {dayRecord(firstControl, u"2024-05-01"_s, 10), dayRecord(secondControl, u"2024-05-01"_s, 9),
            dayRecord(firstControl, u"2024-05-02"_s, 7)}));
}

TEST(KeyedMerge, primaryDuplicatesStayAndOnlyTheFirstIsCompared)
{
    // Repeats inside the primary are not folded. The incoming 20 meets the first entry, 10, and
    // replaces it; the 500 under the same key is neither compared nor removed. Had 20 been
    // measured against 500, it would have been dropped.
    const QList<DayRecord> primary {
        dayRecord(firstControl, u"2024-05-01"_s, 10), dayRecord(firstControl, u"2024-05-01"_s, 500)};
    EXPECT_EQ(mergeDayRecords(primary, {dayRecord(firstControl, u"2024-05-01"_s, 20)}),
        (QList<DayRecord> {
            dayRecord(firstControl, u"2024-05-01"_s, 20), dayRecord(firstControl, u"2024-05-01"_s, 500)}));
}

TEST(DailyScoreRecordMerge, laterSourceWinsPerFormulaVersionAndDay)
{
    const auto v3 = QuorvaneDailyScoreFormulaVersion::MacOSV3;
    const QuorvaneDailyScoreRecord primary = scoreRecord(v3, u"2024-05-01"_s, Date {100.0}, u"primary"_s);
    // Only a strictly later date replaces the primary's record, so 100.0 against 100.0 keeps it
    // and 100.5 does not. The kept name is a raw UTF-16 literal because a QString cannot be stored
    // in a constexpr table.
    constexpr struct {
        const char *name;
        double secondaryUpdatedAt;
        const char16_t *kept;
    } cases[] = {{"earlier", 99.0, u"primary"}, {"same moment", 100.0, u"primary"}, {"later", 100.5, u"secondary"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QuorvaneDailyScoreRecord> merged = mergeDailyScoreRecords(
            {primary}, {scoreRecord(v3, u"2024-05-01"_s, Date {c.secondaryUpdatedAt}, u"secondary"_s)});
        ASSERT_EQ(merged.size(), 1);
        // The time zone field only marks the side a record came from; the two inputs otherwise
        // differ just in their date.
        EXPECT_EQ(merged.at(0).timeZoneIdentifier, QString::fromUtf16(c.kept));
    }

    // The date 1.0 is far earlier than 100.0, yet the record is kept, since another formula
    // version is another key and the dates are never weighed against each other.
    const QList<QuorvaneDailyScoreRecord> otherVersion = mergeDailyScoreRecords(
        {primary}, {scoreRecord(QuorvaneDailyScoreFormulaVersion::MacOSV2, u"2024-05-01"_s, Date {1.0})});
    EXPECT_EQ(otherVersion.size(), 2);
}

TEST(JourneyEventMerge, primaryEventOfAnIdAlwaysStays)
{
    const QuorvaneJourneyEvent stored
        = journeyEvent(firstEvent, firstRequest, QuorvaneJourneyStage::Requested, Date {1.0});
    // This event shares only the id with the stored one. Its request, stage and date all differ,
    // so taking over any of them would make the comparison below fail.
    const QuorvaneJourneyEvent other
        = journeyEvent(firstEvent, secondRequest, QuorvaneJourneyStage::Failed, Date {9.0});
    const QuorvaneJourneyEvent fresh
        = journeyEvent(secondEvent, firstRequest, QuorvaneJourneyStage::Cancelled, Date {5.0});
    EXPECT_EQ(mergeJourneyEvents({stored}, {other, fresh}), (QList<QuorvaneJourneyEvent> {stored, fresh}));
    // With an empty primary, the first secondary occurrence takes the role of the stored event.
    // The repeated one is dropped, and the order stays that of first appearance.
    EXPECT_EQ(mergeJourneyEvents({}, {fresh, other, fresh}), (QList<QuorvaneJourneyEvent> {fresh, other}));
}

TEST(StreakDayRecordMerge, aMissOrOverLimitUnlockWinsOverAPlainDay)
{
    const auto missed = QuorvaneRuntimeDayMissReason::NoControl;
    // The secondary replaces the primary only when it holds a miss or a positive over-limit count
    // and the primary holds neither. If both or neither do, the primary stays, so 90 against 0
    // between two plain days decides nothing. A count of -1 does not qualify as an over-limit
    // unlock.
    const struct {
        const char *name;
        QuorvaneRuntimeDayRecord primary;
        QuorvaneRuntimeDayRecord secondary;
        bool replaces;
    } cases[] = {
        {"plain against over-limit", streakDay(u"d"_s, 30), streakDay(u"d"_s, 0, 1), true},
        {"plain against miss", streakDay(u"d"_s, 30), streakDay(u"d"_s, 0, 0, missed), true},
        {"both hold one", streakDay(u"d"_s, 0, 2), streakDay(u"d"_s, 50, 0, missed), false},
        {"neither holds one", streakDay(u"d"_s, 0), streakDay(u"d"_s, 90), false},
        {"negative count is plain", streakDay(u"d"_s, 0, -1), streakDay(u"d"_s, 0, 1), true},
        {"miss against plain", streakDay(u"d"_s, 0, 0, missed), streakDay(u"d"_s, 10), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeStreakDayRecords({c.primary}, {c.secondary}),
            QList<QuorvaneRuntimeDayRecord> {c.replaces ? c.secondary : c.primary});
    }
}

TEST(StreakTrackingPreference, firstDecidingRuleWins)
{
    // Each case starts from a tracking of the given version and changes only the baseline fields
    // it is about, so the remaining fields tie and cannot decide by accident.
    const auto withBaseline = [](qint64 version, auto &&change) {
        FocusStreakTracking made = tracking(version);
        change(made.baseline);
        return made;
    };
    // The returned lambda outlives this call and captures just the pointer. That works because the
    // callers pass string literals, which exist for the whole run of the program.
    const auto finalized = [](const char16_t *day) {
        return [day](QuorvaneRuntimeStreakState &s) { s.lastFinalizedDayKey = QString::fromUtf16(day); };
    };
    // Three rows set two rules against each other to fix their order: finalized day before
    // version, reset day before grace miss, best streak before current streak. The others let a
    // single field differ. When adding a rule, add a row in which it disagrees with its neighbour,
    // or its rank stays untested.
    const struct {
        const char *name;
        FocusStreakTracking first;
        FocusStreakTracking second;
        bool prefersSecond;
    } cases[] = {
        {"later finalized day beats higher version", withBaseline(2, finalized(u"2024-05-01")),
            withBaseline(1, finalized(u"2024-05-03")), true},
        {"a finalized day beats none", withBaseline(0, finalized(u"2024-05-01")), tracking(5), false},
        {"higher version without day keys", tracking(0), tracking(1), true},
        {"later reset", withBaseline(1, [](auto &s) { s.lastResetDayKey = u"2024-04-01"_s; }),
            withBaseline(1, [](auto &s) { s.lastResetDayKey = u"2024-04-02"_s; }), true},
        {"reset before grace miss",
            withBaseline(1,
                [](auto &s) {
                    // The first side has the later reset but the earlier grace miss, so the two
                    // rules point in opposite directions. The expected result is the first side,
                    // which shows that the reset is looked at before the grace miss.
                    s.lastResetDayKey = u"2024-04-02"_s;
                    s.outstandingGraceMissDayKey = u"2024-01-01"_s;
                }),
            withBaseline(1,
                [](auto &s) {
                    s.lastResetDayKey = u"2024-04-01"_s;
                    s.outstandingGraceMissDayKey = u"2024-04-09"_s;
                }),
            false},
        {"present grace miss", tracking(1),
            withBaseline(1, [](auto &s) { s.outstandingGraceMissDayKey = u"2024-04-09"_s; }), true},
        {"higher best streak",
            withBaseline(1,
                [](auto &s) {
                    // A current streak of 9 would favour this side, but its best streak of 4 is
                    // below the other's 5, and the best streak is compared first.
                    s.bestStreak = 4;
                    s.currentStreak = 9;
                }),
            withBaseline(1, [](auto &s) { s.bestStreak = 5; }), true},
        {"higher current streak", withBaseline(1, [](auto &s) { s.currentStreak = 2; }),
            withBaseline(1, [](auto &s) { s.currentStreak = 1; }), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preferredStreakTracking(c.first, c.second), c.prefersSecond ? c.second : c.first);
    }
}

TEST(StreakTrackingPreference, laterByDayKeyTellsNothingForEqualOrAbsentKeys)
{
    // The pointer to member selects which day key of the baseline is compared, so one function can
    // serve several keys.
    const auto key = &QuorvaneRuntimeStreakState::lastFinalizedDayKey;
    // An empty result means that this key gives no verdict; it is not a vote for the first side.
    // The versions 0 and 1 differ here and are ignored.
    EXPECT_EQ(laterStreakTrackingByDayKey(tracking(0), tracking(1), key), std::nullopt);
    EXPECT_EQ(
        laterStreakTrackingByDayKey(tracking(0, u"2024-05-01"_s), tracking(1, u"2024-05-01"_s), key), std::nullopt);
    // A key present on one side only does decide: the side that has it counts as later.
    EXPECT_EQ(
        laterStreakTrackingByDayKey(tracking(0), tracking(1, u"2024-05-01"_s), key), tracking(1, u"2024-05-01"_s));
}

TEST(StreakHistoryMerge, recordsUpToTheChosenCutoffAreDropped)
{
    // The primary has the higher version, 2 against 1, but the secondary's finalized day
    // 2024-05-03 is later than 2024-05-01. The secondary's tracking is chosen, so the cutoff also
    // removes primary records that the primary's own tracking would have kept.
    const FocusStreakHistory primary {
        .records = {streakDay(u"2024-05-02"_s), streakDay(u"2024-05-03"_s), streakDay(u"2024-05-04"_s, 15)},
        .tracking = tracking(2, u"2024-05-01"_s)};
    const FocusStreakHistory secondary {
        .records = {streakDay(u"2024-05-03"_s, 0, 1), streakDay(u"2024-05-05"_s), streakDay(u"2024-05-04"_s, 0, 1)},
        .tracking = tracking(1, u"2024-05-03"_s)};
    const FocusStreakHistory merged = mergedStreakHistory(primary, secondary);
    EXPECT_EQ(merged.tracking, secondary.tracking);
    // The cutoff is inclusive: 2024-05-03 goes, even with an over-limit unlock on it. For
    // 2024-05-04 the secondary's over-limit record replaces the primary's plain one.
    EXPECT_EQ(merged.records,
        (QList<QuorvaneRuntimeDayRecord> {streakDay(u"2024-05-04"_s, 0, 1), streakDay(u"2024-05-05"_s)}));

    // Without any finalized day nothing is cut.
    const FocusStreakHistory open {.records = {streakDay(u"2024-05-01"_s)}, .tracking = tracking(1)};
    // The older day from the secondary follows the primary's newer one, so the merged records are
    // in order of arrival and not sorted by date.
    EXPECT_EQ(
        mergedStreakHistory(open, FocusStreakHistory {.records = {streakDay(u"2023-12-31"_s)}, .tracking = tracking(0)})
            .records,
        (QList<QuorvaneRuntimeDayRecord> {streakDay(u"2024-05-01"_s), streakDay(u"2023-12-31"_s)}));
}

TEST(AccountDayMerge, observationDayAndIneligibleDays)
{
    // An absent day means unknown, not earliest, so the side that has a day supplies it. The
    // result is empty only when both sides are.
    const struct {
        const char *name;
        std::optional<QString> primary;
        std::optional<QString> secondary;
        std::optional<QString> expected;
    } observations[] = {
        {"secondary earlier", u"2024-03-10"_s, u"2024-02-01"_s, u"2024-02-01"_s},
        {"primary earlier", u"2024-01-10"_s, u"2024-02-01"_s, u"2024-01-10"_s},
        {"only secondary", std::nullopt, u"2024-02-01"_s, u"2024-02-01"_s},
        {"only primary", u"2024-03-10"_s, std::nullopt, u"2024-03-10"_s},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : observations) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(earlierObservationDayKey(c.primary, c.secondary), c.expected);
    }

    EXPECT_EQ(mergedIneligibleDayKeys({u"2024-01-05"_s, u"2024-01-02"_s}, {u"2024-01-02"_s, u"2024-01-09"_s}),
        (QList<QString> {u"2024-01-02"_s, u"2024-01-05"_s, u"2024-01-09"_s}));
    // Repeats within one side collapse too, unlike in the keyed merge of day records, where
    // primary duplicates stay.
    EXPECT_EQ(mergedIneligibleDayKeys({u"2024-01-05"_s, u"2024-01-05"_s}, {}), QList<QString> {u"2024-01-05"_s});
}

TEST(LegacyActivityMerge, activityMembersFollowTheRecordRules)
{
    const FocusRuntimeLegacyAccountActivity primary {
        .dayActivity = {.dayRecords = {dayRecord(firstControl, u"2024-05-01"_s, 10)},
            .dailyScoreRecords = {},
            .journeyEvents = {journeyEvent(firstEvent, firstRequest, QuorvaneJourneyStage::Requested, Date {1.0})},
            .allowedSessionEvidence = {evidence(firstRequest, firstControl, Date {1.0})},
            .dailyScoreObservationStartedDayKey = std::nullopt,
            .dailyScoreIneligibleDayKeys = {u"2024-01-09"_s}}};
    // The values are chosen so that the winning side changes from member to member; a merge that
    // simply took one side whole would fail.
    const FocusRuntimeLegacyAccountActivity secondary {.dayActivity
        = {.dayRecords = {dayRecord(firstControl, u"2024-05-01"_s, 11), dayRecord(secondControl, u"2024-05-01"_s, 1)},
            .dailyScoreRecords = {scoreRecord(QuorvaneDailyScoreFormulaVersion::MacOSV3, u"2024-05-01"_s, Date {1.0})},
            .journeyEvents = {journeyEvent(firstEvent, firstRequest, QuorvaneJourneyStage::Failed, Date {2.0})},
            .allowedSessionEvidence = {evidence(secondRequest, firstControl, Date {2.0})},
            .dailyScoreObservationStartedDayKey = u"2024-02-01"_s,
            .dailyScoreIneligibleDayKeys = {u"2024-01-02"_s}}};

    const FocusRuntimeLegacyAccountActivity merged = mergedLegacyActivity(primary, secondary);
    // The result equals the secondary's list because 11 outweighs 10 for the shared key and the
    // second control's record is new.
    EXPECT_EQ(merged.dayActivity.dayRecords, secondary.dayActivity.dayRecords);
    EXPECT_EQ(merged.dayActivity.dailyScoreRecords, secondary.dayActivity.dailyScoreRecords);
    EXPECT_EQ(merged.dayActivity.journeyEvents, primary.dayActivity.journeyEvents);
    // The two request ids differ, so both pieces of evidence stay, with the primary's first.
    EXPECT_EQ(merged.dayActivity.allowedSessionEvidence,
        (QList<QuorvaneAllowedSessionEvidence> {
            primary.dayActivity.allowedSessionEvidence.at(0), secondary.dayActivity.allowedSessionEvidence.at(0)}));
    EXPECT_EQ(merged.dayActivity.dailyScoreObservationStartedDayKey, u"2024-02-01"_s);
    // The primary holds the later day, so plain appending would give the wrong order; the union
    // has to be sorted here as well.
    EXPECT_EQ(merged.dayActivity.dailyScoreIneligibleDayKeys, (QList<QString> {u"2024-01-02"_s, u"2024-01-09"_s}));
}

} // namespace
} // namespace quorvane
