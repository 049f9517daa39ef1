/*
 * Checks two calculations behind the daily score and the JSON form of their input. One divides an
 * allowance by a session length; the other pools the used and allowed seconds of the controls
 * scheduled on a day into a percentage. Negative seconds are refused with InvalidNegativeCount,
 * and a contribution must decode from all of its keys.
 */
#include "ledger/scoring/quorvane-daily-score-calculation-error.h"
#include "ledger/scoring/quorvane-session-availability-calculator.h"
#include "ledger/scoring/quorvane-usage-evidence-calculator.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

// Each contribution gets a fresh random control ID, so no two in a list share one.
QuorvaneControlUsageContribution contribution(std::int64_t used, std::int64_t allowance, bool isScheduled = true)
{
    return {.controlID = QUuid::createUuid(),
        .usedSeconds = used,
        .allowanceSeconds = allowance,
        .isScheduledOnDay = isScheduled};
}

} // namespace

TEST(QuorvaneSessionAvailabilityCalculator, holdsFractionalSessionsOnlyForPositiveInputs)
{
    constexpr struct {
        std::int64_t allowance;
        std::int64_t sessionLength;
        double expected;
    } cases[] = {{90, 20, 4.5}, {0, 20, 0}, {90, 0, 0}, {-30, 20, 0}, {90, -20, 0}, {60, 60, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.allowance << " / " << c.sessionLength);
        EXPECT_EQ(
            QuorvaneSessionAvailabilityCalculator::availableSessionCount(c.allowance, c.sessionLength), c.expected);
    }
}

TEST(QuorvaneUsageEvidenceCalculator, poolsTheScheduledAllowances)
{
    struct Case {
        const char *name;
        QList<QuorvaneControlUsageContribution> contributions;
        double expected;
    };
    // Seconds are summed before dividing: 600 used of 1200 + 1800 allowed is 20 percent, while
    // averaging 50 and 0 would give 25. Use of 5400 out of 3600 would be 150 and is capped at 100,
    // and an allowance total of 0 gives 0.
    const Case cases[] = {
        {"empty", {}, 0},
        {"only_unscheduled", {contribution(600, 1200, false)}, 0},
        {"only_without_allowance", {contribution(600, 0)}, 0},
        {"half", {contribution(1800, 3600)}, 50},
        {"over_the_allowance", {contribution(5400, 3600)}, 100},
        {"unused", {contribution(0, 3600)}, 0},
        {"pooled_not_averaged", {contribution(600, 1200), contribution(0, 1800)}, 20},
        {"unscheduled_use_is_left_out", {contribution(600, 1200), contribution(9000, 1800, false)}, 50},
        // Sums beyond 64 bits stay exact enough: half of two maximal allowances.
        {"huge_totals",
            {contribution(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()),
                contribution(0, std::numeric_limits<std::int64_t>::max())},
            50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneUsageEvidenceCalculator::usagePercentage(c.contributions), c.expected);
    }
}

TEST(QuorvaneUsageEvidenceCalculator, negativeSecondsAnywhereRefuseTheCall)
{
    // The negative values sit in unscheduled contributions, which the percentage leaves out, so
    // the check has to cover the whole list before any filtering.
    const QList<QList<QuorvaneControlUsageContribution>> cases {
        {contribution(600, 1200), contribution(-1, 0, false)},
        {contribution(600, -1200, false)},
    };
    for (const auto &contributions : cases) {
        try {
            (void)QuorvaneUsageEvidenceCalculator::usagePercentage(contributions);
            ADD_FAILURE() << "accepted negative seconds";
        } catch (const QuorvaneDailyScoreCalculationError &error) {
            EXPECT_EQ(error.errorCase(), QuorvaneDailyScoreCalculationError::Case::InvalidNegativeCount);
        }
    }
}

TEST(QuorvaneControlUsageContribution, codesAllFourKeys)
{
    QuorvaneControlUsageContribution original = contribution(60, 120);
    // A fixed ID replaces the random one so that the text can be compared literally. That
    // comparison also pins the order of the keys and the upper-case ID without braces.
    original.controlID = QUuid::fromString(u"00000000-0000-4000-8000-0000000000AA"_s);
    const Json json = original;
    EXPECT_EQ(dumpJson(json),
        R"({"controlID":"00000000-0000-4000-8000-0000000000AA","usedSeconds":60,)"
        R"("allowanceSeconds":120,"isScheduledOnDay":true})");
    EXPECT_EQ(json.get<QuorvaneControlUsageContribution>(), original);
    Json missing = json;
    // Works on a copy with one key removed: decoding must throw and not fall back to a default for
    // the flag.
    missing.erase("isScheduledOnDay");
    EXPECT_THROW((void)missing.get<QuorvaneControlUsageContribution>(), DecodingError);
}
