/*
 * Checks how a list of day outcomes is folded into a streak, and how a day record is reduced to
 * one outcome. The state carries the current and best run, the day of a forgiven miss still
 * outstanding, the last reset and the last finalized day. evaluate folds a whole list, while
 * applyDayOutcome adds a single day to an existing state. The first miss is forgiven, and another
 * before the next controlled day resets the streak.
 */
#include "ledger/streak/quorvane-streak-policy.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using Outcome = QuorvaneStreakDayOutcome;

// One-letter names keep the day tables below readable.
constexpr auto C = Outcome::Controlled;
constexpr auto N = Outcome::Neutral;
constexpr auto M = Outcome::Missed;

QuorvaneStreakDay streakDay(const char *key, Outcome outcome)
{
    return QuorvaneStreakDay {.dayKey = QString::fromLatin1(key), .outcome = outcome};
}

} // namespace

TEST(QuorvaneStreakPolicy, foldForgivesOneMissUntilTheNextControlledDay)
{
    // The rows fill these fields by position, so their order matters: swapping grace and reset
    // would still compile, as both have the same type.
    struct Expected {
        std::int64_t current;
        std::int64_t best;
        std::optional<QString> grace;
        std::optional<QString> reset;
        std::optional<QString> last;
    };
    // In the "second miss" row day 1 gives a streak of 1, day 2 is forgiven and leaves it at 1,
    // and day 3 sets it to 0. The resetting miss is recorded as both grace and reset, which is why
    // a further miss resets again.
    const struct {
        const char *name;
        QList<QuorvaneStreakDay> days;
        Expected expected;
    } cases[] = {
        {"nothing", {}, {0, 0, {}, {}, {}}},
        {"a miss between controlled days is forgiven",
            {streakDay("2024-05-01", C), streakDay("2024-05-02", C), streakDay("2024-05-03", M),
                streakDay("2024-05-04", C)},
            {3, 3, {}, {}, u"2024-05-04"_s}},
        {"a second miss resets", {streakDay("2024-05-01", C), streakDay("2024-05-02", M), streakDay("2024-05-03", M)},
            {0, 1, u"2024-05-03"_s, u"2024-05-03"_s, u"2024-05-03"_s}},
        {"a neutral day does not clear the grace",
            {streakDay("2024-05-01", C), streakDay("2024-05-02", M), streakDay("2024-05-03", N),
                streakDay("2024-05-04", M)},
            {0, 1, u"2024-05-04"_s, u"2024-05-04"_s, u"2024-05-04"_s}},
        {"the same day missed twice is one miss",
            {streakDay("2024-05-01", C), streakDay("2024-05-02", M), streakDay("2024-05-02", M)},
            {1, 1, u"2024-05-02"_s, {}, u"2024-05-02"_s}},
        {"a miss right after a reset resets again",
            {streakDay("2024-05-01", C), streakDay("2024-05-02", M), streakDay("2024-05-03", M),
                streakDay("2024-05-04", M)},
            {0, 1, u"2024-05-04"_s, u"2024-05-04"_s, u"2024-05-04"_s}},
        {"days out of order are sorted by key",
            {streakDay("2024-05-04", C), streakDay("2024-05-02", M), streakDay("2024-05-01", C),
                streakDay("2024-05-03", C)},
            {3, 3, {}, {}, u"2024-05-04"_s}},
        {"equal keys keep their given order",
            {streakDay("2024-05-02", C), streakDay("2024-05-01", M), streakDay("2024-05-02", M)},
            {1, 1, u"2024-05-02"_s, {}, u"2024-05-02"_s}},
        {"the best run is never lowered",
            {streakDay("2024-05-01", C), streakDay("2024-05-02", C), streakDay("2024-05-03", M),
                streakDay("2024-05-04", M), streakDay("2024-05-05", C)},
            {1, 2, {}, u"2024-05-04"_s, u"2024-05-05"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Days may arrive unsorted. Year-month-day keys sort as text in date order, and the sort
        // must be stable: for equal keys, controlled then missed leaves a grace outstanding, while
        // the reverse order would count a second miss.
        const auto state = QuorvaneStreakPolicy::evaluate(c.days);
        EXPECT_EQ(state.currentStreak, c.expected.current);
        EXPECT_EQ(state.bestStreak, c.expected.best);
        EXPECT_EQ(state.outstandingGraceMissDayKey, c.expected.grace);
        EXPECT_EQ(state.lastResetDayKey, c.expected.reset);
        EXPECT_EQ(state.lastFinalizedDayKey, c.expected.last);
    }
}

TEST(QuorvaneStreakPolicy, neutralDayOnlyMovesTheLastFinalizedDay)
{
    // Starts from a streak of 1 with a grace outstanding, so a neutral day that wrongly cleared
    // either would show.
    QuorvaneRuntimeStreakState state
        = QuorvaneStreakPolicy::evaluate({streakDay("2024-05-01", C), streakDay("2024-05-02", M)});
    const auto after = QuorvaneStreakPolicy::applyDayOutcome(u"2024-05-03"_s, N, state);
    // Changing only this field by hand and comparing whole states proves that the neutral day
    // touched nothing else.
    state.lastFinalizedDayKey = u"2024-05-03"_s;
    EXPECT_EQ(after, state);
}

TEST(QuorvaneStreakDayOutcome, overLimitUnlocksMissTheDayWhateverItsReasons)
{
    // A miss outranks neutral, and neutral outranks controlled. One over-limit unlock makes a miss
    // without any recorded reason, but only counts above zero do so, which leaves -1 controlled.
    const struct {
        const char *name;
        std::int64_t unlocks;
        bool isMissed;
        bool isNeutral;
        Outcome outcome;
    } cases[] = {
        {"plain day", 0, false, false, C},
        {"neutral day", 0, false, true, N},
        {"no control", 0, true, false, M},
        {"missed and neutral", 0, true, true, M},
        {"unlocked on a neutral day", 1, false, true, M},
        {"negative count from a damaged store", -1, false, false, C},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Granted session minutes are 5 in every row, so the plain day also shows that using a
        // session does not cost the day.
        QuorvaneRuntimeDayRecord record {.dayKey = u"2024-05-01"_s,
            .grantedSessionMinutes = 5,
            .overLimitUnlockCount = c.unlocks,
            .missedReason = std::nullopt,
            .neutralReason = std::nullopt};
        if (c.isMissed)
            record.missedReason = QuorvaneRuntimeDayMissReason::NoControl;
        if (c.isNeutral)
            record.neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
        EXPECT_EQ(outcomeForDayRecord(record), c.outcome);
    }
}
