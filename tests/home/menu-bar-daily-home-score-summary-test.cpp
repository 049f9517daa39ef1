/*
 * Checks how the home page arrives at a day's score. One path averages given results into a single
 * score and four deduction buckets. The other starts from a date and goes through stored records
 * and control creation times to a score, or to the reason there is none. The date, now and
 * calendar are passed in, so the outcome doesn't depend on the day the tests run.
 */
#include "home-test-support.h"

#include "home/menu-bar-daily-home-score-summary.h"

#include "focus-runtime/scores/daily-score-day-resolution.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Availability = MenuBarDailyHomeScoreAvailability;

const Date summaryNow = at(calendar, 2025, 3, 12, 14, 30);

// Builds a stored record in which only the day, version and score vary. The deductions stay at 6,
// 0, 3 and 2, which would not explain a score of 77, so a lookup returning 77 must take the score
// as stored.
QuorvaneDailyScoreRecord scoreRecord(const QString &dayKey, QuorvaneDailyScoreFormulaVersion version, qint64 score)
{
    QuorvaneDailyScoreRecord record;
    record.dayKey = dayKey;
    record.input.formulaVersion = version;
    record.result = QuorvaneDailyScoreResult::withScore(score, 6, 0, 3, 2);
    return record;
}

TEST(MenuBarDailyHomeScoreSummary, averagesResultsIntoFourBuckets)
{
    const MenuBarDailyHomeScoreSummary one = MenuBarDailyHomeScoreSummary::make(
        {QuorvaneDailyScoreResult::withScore(83, 6, 0, 3, 2)}, Availability::Live);
    EXPECT_EQ(one.score, std::optional<qint64>(83));
    EXPECT_EQ(one.availability, Availability::Live);
    // The last four arguments of withScore land in the buckets in this order. The second number of
    // each bucket is its maximum, which comes from the summary and not from the result.
    EXPECT_EQ(one.buckets,
        (QList<MenuBarDailyHomeScoreBucket> {{u"usage"_s, u"Usage"_s, 6, 12}, {u"commitment"_s, u"Commitment"_s, 0, 30},
            {u"pacing"_s, u"Pacing"_s, 3, 5}, {u"coverage"_s, u"Coverage"_s, 2, 4}}));

    // The mean score is rounded, while deductions keep their fraction: (70 + 71) / 2 = 70.5
    // becomes 71, but (1 + 2) / 2 stays 1.5.
    const MenuBarDailyHomeScoreSummary two = MenuBarDailyHomeScoreSummary::make(
        {QuorvaneDailyScoreResult::withScore(70, 1, 0, 0, 0), QuorvaneDailyScoreResult::withScore(71, 2, 0, 0, 0)},
        Availability::Finalized);
    EXPECT_EQ(two.score, std::optional<qint64>(71));
    EXPECT_DOUBLE_EQ(two.buckets.at(0).deduction, 1.5);

    const MenuBarDailyHomeScoreSummary none = MenuBarDailyHomeScoreSummary::make({}, Availability::Pending);
    EXPECT_FALSE(none.score.has_value());
    EXPECT_TRUE(none.buckets.isEmpty());
    EXPECT_EQ(none.availability, Availability::Pending);
}

TEST(MenuBarDailyHomeScoreSummary, resolvesDaysFromRecordsAndLifetimes)
{
    using Version = QuorvaneDailyScoreFormulaVersion;
    // Created at 15:00, so 1 March is only partly covered by the control. That makes the creation
    // day Ineligible when it has no record.
    const Control control = homeControl(firstID, {u"news.example"_s}, at(calendar, 2025, 3, 1, 15));
    // Order matters here. For 6 March the iOS record is passed over and the first macOS one gives
    // 77, although a newer version with 90 follows. The 20 February record counts even though no
    // control existed yet.
    const MenuBarDailyHomeRuntimeState runtime = runtimeState({control}, {},
        {scoreRecord(u"2025-03-05"_s, Version::IosV3, 50), scoreRecord(u"2025-03-06"_s, Version::IosV2, 40),
            scoreRecord(u"2025-03-06"_s, Version::MacOSV2, 77), scoreRecord(u"2025-03-06"_s, Version::MacOSV3, 90),
            scoreRecord(u"2025-02-20"_s, Version::MacOSV1, 60)});
    const struct {
        const char *name;
        Date date;
        std::optional<qint64> score;
        Availability availability;
    } cases[] = {
        {"ios record only", at(calendar, 2025, 3, 5, 12), std::nullopt, Availability::Pending},
        {"first macOS record", at(calendar, 2025, 3, 6), 77, Availability::Finalized},
        {"record before the control", at(calendar, 2025, 2, 20), 60, Availability::Finalized},
        {"before creation, no record", at(calendar, 2025, 2, 21), std::nullopt, Availability::Ineligible},
        {"creation day after its start", at(calendar, 2025, 3, 1), std::nullopt, Availability::Ineligible},
        {"future day", at(calendar, 2025, 3, 20), std::nullopt, Availability::Pending},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuBarDailyHomeScoreSummary summary
            = MenuBarDailyHomeSnapshotBuilder::scoreSummary(c.date, runtime, summaryNow, calendar);
        EXPECT_EQ(summary.score, c.score);
        EXPECT_EQ(summary.availability, c.availability);
    }
}

TEST(MenuBarDailyHomeScoreSummary, todayIsLiveWhenTheDayResolves)
{
    const Control control = homeControl(firstID, {u"news.example"_s}, at(calendar, 2025, 3, 1));
    const DayRecord today = usage(firstID, summaryNow, 600, {{u"news.example"_s, 600}}, {{9, 600}});
    const MenuBarDailyHomeRuntimeState runtime = runtimeState({control}, {today});
    // The expected score comes from the same controls, usage and now, so this test holds even if
    // the formula's numbers change.
    const std::optional<QuorvaneDailyScoreResult> provisional
        = provisionalDailyScore({control}, {today}, {}, {}, summaryNow, calendar);
    const MenuBarDailyHomeScoreSummary summary = MenuBarDailyHomeSnapshotBuilder::scoreSummary(summaryNow, runtime, summaryNow, calendar);
    // Stops the test before the optional is dereferenced, which would be undefined if it were
    // empty.
    ASSERT_TRUE(provisional.has_value());
    EXPECT_EQ(summary.score, std::optional<qint64>(provisional->score));
    EXPECT_EQ(summary.availability, Availability::Live);
    EXPECT_EQ(summary.buckets.size(), 4);

    // With no controls at all, even today has nothing to score and is Ineligible, not Live.
    const MenuBarDailyHomeScoreSummary empty
        = MenuBarDailyHomeSnapshotBuilder::scoreSummary(summaryNow, runtimeState({}), summaryNow, calendar);
    EXPECT_FALSE(empty.score.has_value());
    EXPECT_EQ(empty.availability, Availability::Ineligible);
}

} // namespace
} // namespace quorvane
