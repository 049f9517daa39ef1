/*
 * Scores a day by validating its input, working out four deductions and taking their total from
 * 99. The formula generation selects the usage and coverage rules and the floor, while the
 * commitment and back-to-back rules are shared. Validation has to run first, because the later
 * divisions and subtractions rely on the ranges it establishes. The band is taken from the score
 * before the floor is applied.
 */
#include "quorvane-daily-score-calculator.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

using CalculationCase = QuorvaneDailyScoreCalculationError::Case;

constexpr std::int64_t perfectScore = 99;
constexpr std::int64_t commitmentDeduction = 30;

// Halves away from zero (2.5 gives 3). Every argument here is bounded by a deduction's maximum.
std::int64_t rounded(double value)
{
    return static_cast<std::int64_t>(std::round(value));
}

// The first failing check decides the error case, so a day with no controls reports that even if
// its other counts are invalid as well.
void validate(const QuorvaneDailyScoreInput &input)
{
    const int formulaGeneration = generation(input.formulaVersion);
    if (input.controlCount < 1)
        throw QuorvaneDailyScoreCalculationError(CalculationCase::IneligibleNoControls);
    // The available count is a double, and its negated comparison rejects NaN as well as negative
    // values.
    const bool hasNegativeCount = input.breakerCount < 0 || input.grantedSessionSeconds < 0
        || input.stoppedEarlySessionSeconds < 0 || input.allowanceSeconds < 0 || input.startedSessionCount < 0
        || input.shieldJourneyCount < 0 || input.backToBackTransitionCount < 0
        || input.qualifyingBackToBackTransitionCount < 0 || input.controlledTargetCount < 0
        || !(input.availableSessionCount >= 0.0);
    if (hasNegativeCount)
        throw QuorvaneDailyScoreCalculationError(CalculationCase::InvalidNegativeCount);
    if (input.backToBackTransitionCount < input.qualifyingBackToBackTransitionCount)
        throw QuorvaneDailyScoreCalculationError(CalculationCase::InvalidTransitionCounts);
    // Once a session has started, this guarantees positive divisors and at least as many journeys
    // as sessions. Generation 1 uses neither figure, so it skips the check.
    if (formulaGeneration >= 2 && input.startedSessionCount > 0
        && (input.availableSessionCount <= 0.0 || input.shieldJourneyCount < input.startedSessionCount))
        throw QuorvaneDailyScoreCalculationError(CalculationCase::InvalidSessionCounts);
    if (formulaGeneration == 3) {
        if (input.grantedSessionSeconds < input.stoppedEarlySessionSeconds)
            throw QuorvaneDailyScoreCalculationError(CalculationCase::InvalidSessionDuration);
        // Granted time needs a started session and an allowance to be measured against; otherwise
        // the usage deduction would silently be 0.
        if (input.grantedSessionSeconds > 0 && (input.startedSessionCount == 0 || input.allowanceSeconds == 0))
            throw QuorvaneDailyScoreCalculationError(CalculationCase::InvalidSessionDuration);
    }
}

std::int64_t generationThreeUsageDeduction(const QuorvaneDailyScoreInput &input)
{
    if (input.allowanceSeconds <= 0 || input.startedSessionCount <= 0)
        return 0;
    // Both are non-negative after validation, so the difference cannot overflow.
    const std::int64_t net = input.grantedSessionSeconds - input.stoppedEarlySessionSeconds;
    const double usedShare = std::min(1.0, static_cast<double>(net) / static_cast<double>(input.allowanceSeconds));
    // Validation keeps the ratio at 1 or below, so only the lower bound is needed. With 900 net
    // seconds of 1800 and 1 session from 4 journeys, 0.5 * 20 * 0.5 gives 5 points.
    const double journeyShare
        = std::max(0.5, static_cast<double>(input.startedSessionCount) / static_cast<double>(input.shieldJourneyCount));
    return rounded(usedShare * 20.0 * journeyShare);
}

// Counts of 0 and 1 both cost the full 2 points.
std::int64_t coverageDeduction(std::int64_t count)
{
    if (count >= 3)
        return 0;
    return count == 2 ? 1 : 2;
}

std::int64_t coverage(const QuorvaneDailyScoreInput &input)
{
    // Generation 3 looks at controls alone, while earlier generations add controls and targets.
    // One control with two targets costs 4 in generation 3 and 2 + 1 = 3 before it; the maximum is
    // 4 either way.
    if (generation(input.formulaVersion) == 3) {
        if (input.controlCount >= 3)
            return 0;
        return input.controlCount == 2 ? 2 : 4;
    }
    return coverageDeduction(input.controlCount) + coverageDeduction(input.controlledTargetCount);
}

std::int64_t backToBack(const QuorvaneDailyScoreInput &input)
{
    // Returning here also avoids dividing by zero below. After that, 1 qualifying transition of 4
    // is 25% and costs 3, and 1 of 2 is 50% and costs 5.
    if (input.backToBackTransitionCount == 0)
        return 0;
    const double share = static_cast<double>(input.qualifyingBackToBackTransitionCount)
        / static_cast<double>(input.backToBackTransitionCount) * 100.0;
    if (share >= 50.0)
        return 5;
    if (share >= 25.0)
        return 3;
    return 0;
}

// Uses the same cut-offs as bandForScore, so the two must change together to keep agreeing.
QuorvaneDailyScoreBand bandForRaw(std::int64_t raw)
{
    if (raw > 89)
        return QuorvaneDailyScoreBand::Best;
    if (raw > 74)
        return QuorvaneDailyScoreBand::Great;
    if (raw >= 60)
        return QuorvaneDailyScoreBand::Good;
    return QuorvaneDailyScoreBand::Okay;
}

} // namespace

std::int64_t QuorvaneDailyScoreCalculator::usageDeductionForPercentage(double percentage)
{
    // std::clamp would pass NaN through, and converting NaN to an integer is undefined, so it is
    // handled first.
    if (std::isnan(percentage))
        return 0;
    const double share = std::clamp(percentage, 0.0, 100.0) / 100.0;
    // The exponent makes low usage cheaper than a straight line would: 50% costs 12 * 0.379 = 4.5,
    // rounded to 5, rather than 6.
    return rounded(12.0 * std::pow(share, 1.4));
}

std::int64_t QuorvaneDailyScoreCalculator::sessionUsageDeduction(
    std::int64_t started, std::int64_t shieldJourneys, double available)
{
    // This can be called without validate, so it guards its own divisors; the negated comparison
    // also catches NaN.
    if (shieldJourneys <= 0 || started <= 0 || !(available > 0.0))
        return 0;
    const double startedShare = std::min(1.0, static_cast<double>(started) / available);
    const double journeyShare
        = std::clamp(static_cast<double>(started) / static_cast<double>(shieldJourneys), 0.5, 1.0);
    // With 2 sessions started of 4 available and 3 journeys, 20 * 0.5 * 0.667 is 6.67, which
    // rounds to 7.
    return rounded(20.0 * startedShare * journeyShare);
}

QuorvaneDailyScoreResult QuorvaneDailyScoreCalculator::calculate(const QuorvaneDailyScoreInput &input)
{
    validate(input);
    const int formulaGeneration = generation(input.formulaVersion);

    std::int64_t usage = 0;
    switch (formulaGeneration) {
    case 1:
        usage = usageDeductionForPercentage(input.usagePercentage());
        break;
    case 2:
        usage = sessionUsageDeduction(input.startedSessionCount, input.shieldJourneyCount, input.availableSessionCount);
        break;
    default:
        usage = generationThreeUsageDeduction(input);
        break;
    }
    // A flat charge: one breaker costs as much as several.
    const std::int64_t commitment = input.breakerCount != 0 ? commitmentDeduction : 0;
    const QuorvaneDailyScoreDeductions deductions {
        .usage = usage, .commitment = commitment, .backToBack = backToBack(input), .coverage = coverage(input)};

    const std::int64_t raw = perfectScore - deductions.total();
    // Generation 1 can lose at most 12 + 30 + 5 + 4 = 51, leaving 48, which the floor lifts to 50.
    // Later generations can lose 59, which lands exactly on 40.
    const std::int64_t floor = formulaGeneration == 1 ? 50 : 40;
    return QuorvaneDailyScoreResult {.score = std::max(floor, raw), .band = bandForRaw(raw), .deductions = deductions};
}

} // namespace quorvane
