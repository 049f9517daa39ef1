/*
 * Pins down how finished days become a streak. computeStreakDays turns stored days, controls and
 * usage records into day records up to yesterday, and summarizeStreak folds such records onto a
 * baseline state. legacyStreakBaseline builds that baseline for data in the earlier format, and
 * refreshedStreakHistory decides whether a history is seeded that way or extended day by day. The
 * tests share one calendar and a now on 12 March 2025, so the last finished day is 2025-03-11.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/streak/quorvane-streak-policy.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Miss = QuorvaneRuntimeDayMissReason;
using Neutral = QuorvaneRuntimeDayNeutralReason;

/// Wednesday 12 March 2025.

QuorvaneRuntimeDayRecord day(const char16_t *key, qint64 overLimitUnlocks = 0,
    std::optional<Miss> missed = std::nullopt, std::optional<Neutral> neutral = std::nullopt)
{
    // With the defaults this is a kept day: no unlock over the limit, no miss and no neutral
    // reason.
    return QuorvaneRuntimeDayRecord {.dayKey = QString::fromUtf16(key),
        .grantedSessionMinutes = 0,
        .overLimitUnlockCount = overLimitUnlocks,
        .missedReason = missed,
        .neutralReason = neutral};
}

DayRecord overLimit(const char16_t *key, qint64 count, const QUuid &controlID = QUuid {})
{
    return DayRecord {.controlID = controlID, .dayKey = QString::fromUtf16(key), .overLimitUnlockCount = count};
}

Control weekdayControl(Date createdAt)
{
    Control weekdays = control(firstID, {u"news.example"_s}, someTime(30, 10), createdAt);
    weekdays.schedule.days = {QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday, QuorvaneWeekday::Wednesday,
        QuorvaneWeekday::Thursday, QuorvaneWeekday::Friday};
    return weekdays;
}

TEST(FocusStreakDays, weekendsOfAWeekdayControlAreNeutralAndKeepTheStreak)
{
    // Created on Monday 3 March, the control yields nine days up to 11 March. Saturday the 8th and
    // Sunday the 9th are not due but have a scheduled day ahead, so they are neutral.
    const QList<QuorvaneRuntimeDayRecord> days
        = computeStreakDays({}, {weekdayControl(at(calendar, 2025, 3, 3, 9))}, {}, std::nullopt, now, calendar);
    EXPECT_EQ(days,
        (QList {day(u"2025-03-03"), day(u"2025-03-04"), day(u"2025-03-05"), day(u"2025-03-06"), day(u"2025-03-07"),
            day(u"2025-03-08", 0, std::nullopt, Neutral::FutureControlScheduled),
            day(u"2025-03-09", 0, std::nullopt, Neutral::FutureControlScheduled), day(u"2025-03-10"),
            day(u"2025-03-11")}));
    const QuorvaneRuntimeStreakState streak = summarizeStreak(days, QuorvaneRuntimeStreakState::empty());
    // Nine records less the two neutral days give 7: a neutral day neither adds to the streak nor
    // breaks it.
    EXPECT_EQ(streak.currentStreak, 7);
    EXPECT_EQ(streak.bestStreak, 7);
    EXPECT_EQ(streak.lastFinalizedDayKey, u"2025-03-11"_s);
}

TEST(FocusStreakDays, aDayWithoutAnyControlDueIsMissed)
{
    // All seven weekday numbers are set, so it is the start on 1 April that keeps this control
    // from being due on 11 March. A control that has not started yet does not make the day
    // neutral.
    const QuorvaneControlStreakSchedule farAhead(
        at(calendar, 2025, 4, 1), Date::distantFuture(), {1, 2, 3, 4, 5, 6, 7}, std::nullopt);
    EXPECT_EQ(streakDayRecord(u"2025-03-11"_s, {farAhead}, {}, calendar), day(u"2025-03-11", 0, Miss::NoControl));
    EXPECT_EQ(streakDayRecord(u"2025-03-11"_s, {}, {}, calendar), day(u"2025-03-11", 0, Miss::NoControl));
    // Unlocks over the limit take the place of the NoControl reason: the record carries the count
    // of 2 and an empty missedReason.
    EXPECT_EQ(streakDayRecord(u"2025-03-11"_s, {}, {overLimit(u"2025-03-11", 2)}, calendar), day(u"2025-03-11", 2));
    EXPECT_EQ(streakDayRecord(u"no day"_s, {farAhead}, {}, calendar), day(u"no day", 0, Miss::NoControl));

    // An unselected control gives no first day to start from, so without a baseline the list is
    // empty. A baseline of 9 March supplies the start, and the 10th and 11th then count as missed.
    Control unselected = control(secondID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 1));
    unselected.storedIsSelectedForEnforcement = false;
    EXPECT_TRUE(computeStreakDays({}, {unselected}, {}, std::nullopt, now, calendar).isEmpty());
    EXPECT_EQ(computeStreakDays({}, {unselected}, {}, u"2025-03-09"_s, now, calendar),
        (QList {day(u"2025-03-10", 0, Miss::NoControl), day(u"2025-03-11", 0, Miss::NoControl)}));
}

TEST(FocusStreakDays, anOverLimitUnlockFinalizesTodayAsMissed)
{
    const QList<Control> controls {control(firstID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 10))};
    EXPECT_EQ(computeStreakDays({}, controls, {}, std::nullopt, now, calendar),
        (QList {day(u"2025-03-10"), day(u"2025-03-11")}));
    // Today is left out as long as it is unsettled. One over-limit unlock settles it, so 12 March
    // is appended before the day ends.
    const QList<QuorvaneRuntimeDayRecord> withToday
        = computeStreakDays({}, controls, {overLimit(u"2025-03-12", 1, firstID)}, std::nullopt, now, calendar);
    EXPECT_EQ(withToday, (QList {day(u"2025-03-10"), day(u"2025-03-11"), day(u"2025-03-12", 1)}));
    EXPECT_EQ(outcomeForDayRecord(withToday.last()), QuorvaneStreakDayOutcome::Missed);
}

TEST(FocusStreakDays, keptDaysOnlyEverGainOverLimitUnlocks)
{
    const QList<Control> controls {control(firstID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 10))};
    // The stored days are out of order, and today's stored unlock has no matching usage record, so
    // 12 March is absent from the sorted result.
    const QList<QuorvaneRuntimeDayRecord> stored {day(u"2025-03-11", 3), day(u"2025-03-10"), day(u"2025-03-12", 1)};
    // 10 March adds up both records, 1 + 1 = 2, even though secondID is not among the controls. 11
    // March keeps the stored 3 against a recorded 1: the larger count wins, and the two are not
    // added.
    const QList<DayRecord> records {overLimit(u"2025-03-10", 1, firstID), overLimit(u"2025-03-10", 1, secondID),
        overLimit(u"2025-03-11", 1, firstID)};
    EXPECT_EQ(computeStreakDays(stored, controls, records, std::nullopt, now, calendar),
        (QList {day(u"2025-03-10", 2), day(u"2025-03-11", 3)}));
}

TEST(FocusStreakDays, newDaysStartAfterTheKeptRecordsElseAfterTheBaselineElseAtTheFirstCreation)
{
    // Unselected, so its creation on 1 March must not pull the first day back from 9 March.
    Control older = control(secondID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 1));
    older.storedIsSelectedForEnforcement = false;
    const QList<Control> controls {
        control(firstID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 9, 23)), older};
    const struct {
        const char *name;
        QList<QuorvaneRuntimeDayRecord> records;
        std::optional<QString> baselineKey;
        QList<QString> keys;
    } cases[] = {
        {"after the kept records", {day(u"2025-03-10")}, u"2025-03-01"_s, {u"2025-03-10"_s, u"2025-03-11"_s}},
        {"after the baseline", {}, u"2025-03-10"_s, {u"2025-03-11"_s}},
        {"records up to the baseline are dropped", {day(u"2025-03-09"), day(u"2025-03-10")}, u"2025-03-10"_s,
            {u"2025-03-11"_s}},
        {"the first creation of a counting control", {}, std::nullopt,
            {u"2025-03-09"_s, u"2025-03-10"_s, u"2025-03-11"_s}},
        {"records after yesterday are dropped", {day(u"2025-03-13")}, u"2025-03-10"_s, {u"2025-03-11"_s}},
    };
    // In the first case a kept 10 March beats the older baseline, so 2 to 9 March are not filled
    // in. In the two cases with dropped records, those no longer affect the start: a stored 13
    // March lies past yesterday, and the baseline of 10 March leaves 11 March as the first new
    // day.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QString> keys;
        for (const auto &record : computeStreakDays(c.records, controls, {}, c.baselineKey, now, calendar))
            keys.append(record.dayKey);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(FocusStreakDays, aLongHistoryWithoutStoredDaysMatchesTheDayByDayRecords)
{
    // A year of a weekday and an every-day control, with over-limit unlocks now and then on either, stored newest
    // day first: the days computed at once must be what each day's own record says, and the same when a stored part
    // of the history is extended.
    const QList<Control> controls {weekdayControl(lastYear),
        control(secondID, {u"video.example"_s}, someTime(30, 10), at(calendar, 2024, 6, 15, 20))};
    QList<QString> dayKeys;
    // Day keys are zero-padded year-month-day strings, so comparing them as text compares the
    // dates. The loop ends before 12 March, leaving yesterday as the last key.
    for (std::optional<QString> key = QuorvaneDayKey::string(lastYear, calendar); key && *key < u"2025-03-12"_s;
         key = QuorvaneDayKey::next(*key, calendar))
        dayKeys.append(*key);
    QList<DayRecord> dayRecords;
    for (qsizetype index = dayKeys.size() - 1; index >= 0; --index) {
        dayRecords.append(DayRecord {.controlID = firstID, .dayKey = dayKeys.at(index), .trackedSeconds = 60});
        // This condition and the next can hit the same day: index 55 gets 55 % 3 + 1 = 2 unlocks
        // on one control and 1 on the other, so that day must add up to 3.
        if (index % 5 == 0)
            dayRecords.append(
                DayRecord {.controlID = secondID, .dayKey = dayKeys.at(index), .overLimitUnlockCount = index % 3 + 1});
        if (index % 11 == 0)
            dayRecords.append(DayRecord {.controlID = firstID, .dayKey = dayKeys.at(index), .overLimitUnlockCount = 1});
    }

    const QList<QuorvaneRuntimeDayRecord> computed
        = computeStreakDays({}, controls, dayRecords, std::nullopt, now, calendar);
    const QList<QuorvaneRuntimeDayRecord> scheduled = computeStreakDays({}, controls, {}, std::nullopt, now, calendar);
    ASSERT_EQ(computed.size(), dayKeys.size());
    ASSERT_EQ(scheduled.size(), dayKeys.size());
    QuorvaneRuntimeStreakState folded = QuorvaneRuntimeStreakState::empty();
    for (qsizetype index = 0; index < dayKeys.size(); ++index) {
        const QString &key = dayKeys.at(index);
        SCOPED_TRACE(key.toStdString());
        qint64 unlocks = 0;
        for (const DayRecord &record : std::as_const(dayRecords))
            unlocks += record.dayKey == key ? record.overLimitUnlockCount : 0;
        QuorvaneRuntimeDayRecord expected = scheduled.at(index);
        expected.overLimitUnlockCount = unlocks;
        if (unlocks > 0)
            expected.missedReason.reset();
        EXPECT_EQ(computed.at(index), expected);
        // The legacy baseline knows no neutral days, so this fold uses Missed and Controlled and
        // ignores the schedule.
        folded = QuorvaneStreakPolicy::applyDayOutcome(
            key, unlocks > 0 ? QuorvaneStreakDayOutcome::Missed : QuorvaneStreakDayOutcome::Controlled, folded);
    }
    EXPECT_EQ(computeStreakDays(computed.first(200), controls, dayRecords, std::nullopt, now, calendar), computed);
    EXPECT_EQ(legacyStreakBaseline(controls, dayRecords, now, calendar), folded);
}

TEST(FocusStreakDays, summaryIgnoresTheOrderOfItsRecords)
{
    const QList<QuorvaneRuntimeDayRecord> ordered {day(u"2025-03-07"), day(u"2025-03-08", 1), day(u"2025-03-09"),
        day(u"2025-03-10", 0, Miss::NoControl), day(u"2025-03-11", 0, std::nullopt, Neutral::FutureControlScheduled)};
    QuorvaneRuntimeStreakState baseline;
    baseline.currentStreak = 2;
    baseline.bestStreak = 5;
    const QuorvaneRuntimeStreakState expected = summarizeStreak(ordered, baseline);
    EXPECT_EQ(summarizeStreak({ordered[3], ordered[0], ordered[4], ordered[2], ordered[1]}, baseline), expected);
    EXPECT_EQ(expected.lastFinalizedDayKey, u"2025-03-11"_s);

    // Applied by hand in date order: an unlock count of 1 and a NoControl reason both become
    // Missed, FutureControlScheduled becomes Neutral, and a plain day Controlled.
    QuorvaneRuntimeStreakState folded = baseline;
    folded = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-07"_s, QuorvaneStreakDayOutcome::Controlled, folded);
    folded = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-08"_s, QuorvaneStreakDayOutcome::Missed, folded);
    folded = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-09"_s, QuorvaneStreakDayOutcome::Controlled, folded);
    folded = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-10"_s, QuorvaneStreakDayOutcome::Missed, folded);
    folded = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-11"_s, QuorvaneStreakDayOutcome::Neutral, folded);
    EXPECT_EQ(expected, folded);
}

TEST(FocusStreakDays, legacyBaselineCountsEveryDaySinceTheFirstControlUnlessUnlockedOverTheLimit)
{
    // Unlike computeStreakDays, the legacy baseline lets an unselected control set the first day:
    // its creation on 8 March at 20:00 makes the 8th and 9th count as controlled, before the
    // selected one exists.
    Control unselected = control(secondID, {u"video.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 8, 20));
    unselected.storedIsSelectedForEnforcement = false;
    const QList<Control> controls {
        control(firstID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 10)), unselected};
    const QList<DayRecord> records {overLimit(u"2025-03-10", 1, firstID)};

    QuorvaneRuntimeStreakState expected = QuorvaneRuntimeStreakState::empty();
    expected = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-08"_s, QuorvaneStreakDayOutcome::Controlled, expected);
    expected = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-09"_s, QuorvaneStreakDayOutcome::Controlled, expected);
    expected = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-10"_s, QuorvaneStreakDayOutcome::Missed, expected);
    expected = QuorvaneStreakPolicy::applyDayOutcome(u"2025-03-11"_s, QuorvaneStreakDayOutcome::Controlled, expected);
    EXPECT_EQ(legacyStreakBaseline(controls, records, now, calendar), expected);

    // With no controls there is no day to count, so the unlock on 10 March is ignored and the
    // state just marks yesterday as finalized. A control created now gives the same, as no
    // finished day lies behind it.
    QuorvaneRuntimeStreakState noControls = QuorvaneRuntimeStreakState::empty();
    noControls.lastFinalizedDayKey = u"2025-03-11"_s;
    EXPECT_EQ(legacyStreakBaseline({}, records, now, calendar), noControls);
    EXPECT_EQ(legacyStreakBaseline({control(firstID, {u"news.example"_s}, someTime(30, 10), now)}, {}, now, calendar),
        noControls);
}

TEST(FocusStreakDays, refreshSeedsEarlierFormatDataOnce)
{
    const QList<Control> controls {control(firstID, {u"news.example"_s}, someTime(30, 10), at(calendar, 2025, 3, 8))};

    // Earlier-format data without day records gets its past folded into the baseline: 8 to 11
    // March make a streak of 4. The records stay empty because those days already sit in the
    // baseline, and listing them as well would count them twice.
    const FocusStreakHistory seeded = refreshedStreakHistory(
        FocusStreakHistory {.records = {}, .tracking = FocusStreakTracking::legacy()}, controls, {}, now, calendar);
    EXPECT_EQ(seeded.tracking.version, 1);
    EXPECT_EQ(seeded.tracking.baseline, legacyStreakBaseline(controls, {}, now, calendar));
    EXPECT_EQ(seeded.tracking.baseline.currentStreak, 4);
    EXPECT_TRUE(seeded.records.isEmpty());
    EXPECT_EQ(refreshedStreakHistory(seeded, controls, {}, now, calendar), seeded);

    // With a stored day present, no baseline is computed. The history goes on from 10 March, and 8
    // and 9 March are not filled in.
    const FocusStreakHistory withRecords = refreshedStreakHistory(
        FocusStreakHistory {.records = {day(u"2025-03-10")}, .tracking = FocusStreakTracking::legacy()}, controls, {},
        now, calendar);
    EXPECT_EQ(withRecords.tracking, FocusStreakTracking::initial());
    EXPECT_EQ(withRecords.records, (QList {day(u"2025-03-10"), day(u"2025-03-11")}));

    // An empty history is not seeded; the four days from the creation on 8 March to 11 March
    // become records instead.
    const FocusStreakHistory fresh = refreshedStreakHistory(FocusStreakHistory::empty(), controls, {}, now, calendar);
    EXPECT_EQ(fresh.tracking, FocusStreakTracking::initial());
    EXPECT_EQ(fresh.records.size(), 4);
}

} // namespace
} // namespace quorvane
