/*
 * Checks how a streak state and the latest finalized day are reduced to one phase, and how that
 * phase and today's counters form a summary. The state and latest helpers supply the input;
 * runtimeStreakPhase is tested alone first, then through QuorvaneRuntimeSummary::summarising, and
 * last the summary's JSON form is compared as exact text and read back.
 */
#include "ledger/runtime/quorvane-runtime-summary.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using StreakPhase = QuorvaneRuntimeStreakPhase;

QuorvaneRuntimeStreakState state(
    std::int64_t current, std::optional<QString> grace = {}, std::optional<QString> reset = {})
{
    // The best streak is at least 4 and never below the current one: state(3) has a best of 4, and
    // state(7) would have 7.
    return QuorvaneRuntimeStreakState {.currentStreak = current,
        .bestStreak = std::max<std::int64_t>(current, 4),
        .lastFinalizedDayKey = u"2024-05-02"_s,
        .outstandingGraceMissDayKey = std::move(grace),
        .lastResetDayKey = std::move(reset)};
}

// The day is the same as the last finalized day in state. Only the neutral reason varies, so it
// alone can change the phase.
QuorvaneRuntimeDayRecord latest(bool isNeutral)
{
    return QuorvaneRuntimeDayRecord {.dayKey = u"2024-05-02"_s,
        .grantedSessionMinutes = 0,
        .overLimitUnlockCount = 0,
        .missedReason = std::nullopt,
        .neutralReason
        = isNeutral ? std::optional(QuorvaneRuntimeDayNeutralReason::FutureControlScheduled) : std::nullopt};
}

} // namespace

// The order of the checks matters. An outstanding grace day comes first and wins even over a
// neutral latest day; it means Broken only when the reset happened on that same day, so a reset on
// 2024-04-01 does not affect a grace day of 2024-05-02. Then a neutral day beats the count, and
// only the count separates Active from None.
TEST(QuorvaneRuntimeStreakPhase, followsGraceThenNeutralDayThenCount)
{
    const struct {
        const char *name;
        QuorvaneRuntimeStreakState streak;
        std::optional<QuorvaneRuntimeDayRecord> latestDay;
        StreakPhase phase;
    } cases[] = {
        {"grace without a reset", state(3, u"2024-05-02"_s), latest(true), StreakPhase::Grace},
        {"grace after an earlier reset", state(0, u"2024-05-02"_s, u"2024-04-01"_s), latest(false), StreakPhase::Grace},
        {"grace day is the reset day", state(0, u"2024-05-02"_s, u"2024-05-02"_s), latest(false), StreakPhase::Broken},
        {"neutral latest day", state(3), latest(true), StreakPhase::Neutral},
        {"running streak", state(3), latest(false), StreakPhase::Active},
        {"nothing yet", state(0), std::nullopt, StreakPhase::None},
        {"no streak days but counters", state(2), std::nullopt, StreakPhase::Active},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runtimeStreakPhase(c.streak, c.latestDay), c.phase);
    }
}

TEST(QuorvaneRuntimeSummary, truncatesTrackedMinutesAndLeavesGrantedMinutesOpen)
{
    // Tracked time is cut down to whole minutes, never rounded: 59 seconds give 0 and 119 give 1.
    for (const auto &[seconds, minutes] : {std::pair {59, 0}, {119, 1}, {3600, 60}}) {
        SCOPED_TRACE(seconds);
        const auto summary = QuorvaneRuntimeSummary::summarising(state(3), latest(false), 2, seconds, 4, 1);
        EXPECT_EQ(summary.todayTrackedMinutes, minutes);
        EXPECT_EQ(summary.todayTrackedSeconds, seconds);
        EXPECT_EQ(summary.streakPhase, StreakPhase::Active);
        EXPECT_EQ(summary.grantedSessionCount, 4);
        // The session count is passed in but the minutes are not, so they stay unset instead of
        // claiming 0.
        EXPECT_EQ(summary.grantedSessionMinutes, std::nullopt);
        EXPECT_EQ(summary.lastFinalizedDayKey, u"2024-05-02"_s);
    }
    // Unknown tracked time stays unknown. Turning it into 0 minutes would look like a day that was
    // measured and had no use.
    const auto untracked = QuorvaneRuntimeSummary::summarising(state(0), std::nullopt, 0, std::nullopt, 0, 0);
    EXPECT_EQ(untracked.todayTrackedMinutes, std::nullopt);
    EXPECT_EQ(untracked.todayTrackedSeconds, std::nullopt);
}

// The exact text fixes key names and order. The unset granted minutes are left out altogether, and
// 75 tracked seconds appear together with the 1 minute derived from them.
TEST(QuorvaneRuntimeSummary, codesItsKeysInOrderAndRefusesUnknownPhases)
{
    const auto summary = QuorvaneRuntimeSummary::summarising(state(3, u"2024-05-01"_s), latest(false), 2, 75, 4, 1);
    const Json json = summary;
    EXPECT_EQ(dumpJson(json),
        R"({"currentStreak":3,"bestStreak":4,"lastFinalizedDayKey":"2024-05-02","streakPhase":"grace",)"
        R"("activePactCount":2,"todayTrackedSeconds":75,"todayTrackedMinutes":1,"grantedSessionCount":4,)"
        R"("overLimitUnlockCount":1})");
    EXPECT_EQ(json.get<QuorvaneRuntimeSummary>(), summary);
    // Equal summaries must have equal hashes, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(json.get<QuorvaneRuntimeSummary>()), qHash(summary));

    // The empty summary writes its required counters as 0 but omits the granted session count,
    // which is therefore optional: absent is not the same as 0.
    const Json empty = QuorvaneRuntimeSummary::empty();
    EXPECT_EQ(dumpJson(empty),
        R"({"currentStreak":0,"bestStreak":0,"streakPhase":"none","activePactCount":0,"overLimitUnlockCount":0})");
    EXPECT_EQ(empty.get<QuorvaneRuntimeSummary>(), QuorvaneRuntimeSummary::empty());

    Json unknown = json;
    // An unknown phase is an error and does not fall back to none.
    unknown["streakPhase"] = "paused";
    EXPECT_THROW((void)unknown.get<QuorvaneRuntimeSummary>(), DecodingError);
    Json missing = json;
    // Zero has to be written out for this counter, because leaving the key away makes decoding
    // fail.
    missing.erase("activePactCount");
    EXPECT_THROW((void)missing.get<QuorvaneRuntimeSummary>(), DecodingError);
}
