/*
 * Pins the daily score down from input to result: a table of rows gives the exact score, band and
 * deductions or the exact refusal, and smaller tests cover the helpers, the band limits and the
 * JSON form of the input. A row names a formula generation rather than a version, and the table
 * test runs it under both versions of that generation. In the scored rows the result is 99 minus
 * the four deductions, except where generation 1 stops at its floor of 50. Refusals arrive as
 * exceptions that carry a case, and the JSON tests check decoding errors the same way.
 */
#include "ledger/scoring/quorvane-daily-score-calculator.h"

#include "foundation/json-coding.h"
#include "score-record-samples.h"

#include <QSet>

#include <gtest/gtest.h>

#include <limits>
#include <variant>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using Version = QuorvaneDailyScoreFormulaVersion;
using Refusal = QuorvaneDailyScoreCalculationError::Case;
using Expected = std::variant<QuorvaneDailyScoreResult, Refusal>;

// NaN compares false with everything, so a plain "less than zero" test would let it through; the
// cases that use it make sure it is caught separately.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Builds the expected result field by field and derives nothing, so a row states its band and
// deductions independently of the code under test.
QuorvaneDailyScoreResult scored(std::int64_t score, QuorvaneDailyScoreBand band, std::int64_t usage,
    std::int64_t commitment, std::int64_t backToBack, std::int64_t coverage)
{
    return {.score = score,
        .band = band,
        .deductions = {.usage = usage, .commitment = commitment, .backToBack = backToBack, .coverage = coverage}};
}

// One row runs under both the phone and the desktop version of its generation, which must agree.
struct CalculatorCase {
    // Becomes part of the test's name, so it must be unique in the table and contain just ASCII
    // letters, digits and underscores.
    const char *name;
    // Compared with generation(version) to choose the versions to run; a number that matches none
    // fails the versionsRun check.
    int generation;
    // Leave formulaVersion out of a row, because the test overwrites it for each version.
    QuorvaneDailyScoreInput input;
    Expected expected;
};

using enum QuorvaneDailyScoreBand;

// Generations 2 and 3 charge usage as 20 × started/available, capped at 1, × started/journeys,
// kept between 0.5 and 1: generation2_example has 3 of 2.5 sessions and 3 of 5 journeys, so 20 × 1
// × 0.6 = 12. Generation 1 goes by granted time against the allowance, at most 12. In these rows
// one breaker costs 30 and a second adds nothing. In generation1_floor the deductions total 51,
// which would leave 48, so the score is raised to 50. The refusal rows that break two rules at
// once fix which rule is tested first.
const CalculatorCase calculatorCases[] = {
    // Worked examples.
    {"generation3_example", 3, testing_samples::sampleInput(Version::MacOSV3), scored(88, Great, 6, 0, 3, 2)},
    {"generation1_example", 1,
        {.grantedSessionSeconds = 2700,
            .allowanceSeconds = 3600,
            .breakerCount = 1,
            .controlCount = 1,
            .controlledTargetCount = 5},
        scored(59, Okay, 8, 30, 0, 2)},
    {"generation2_example", 2,
        {.startedSessionCount = 3,
            .availableSessionCount = 2.5,
            .shieldJourneyCount = 5,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(87, Great, 12, 0, 0, 0)},

    // Highest and lowest scores.
    {"generation1_perfect", 1, {.allowanceSeconds = 3600, .controlCount = 3, .controlledTargetCount = 3},
        scored(99, Best, 0, 0, 0, 0)},
    {"generation1_floor", 1,
        {.grantedSessionSeconds = 7200,
            .allowanceSeconds = 3600,
            .breakerCount = 2,
            .backToBackTransitionCount = 2,
            .qualifyingBackToBackTransitionCount = 2,
            .controlCount = 1,
            .controlledTargetCount = 1},
        scored(50, Okay, 12, 30, 5, 4)},
    {"generation2_lowest", 2,
        {.startedSessionCount = 4,
            .availableSessionCount = 2.0,
            .shieldJourneyCount = 4,
            .breakerCount = 1,
            .backToBackTransitionCount = 3,
            .qualifyingBackToBackTransitionCount = 3,
            .controlCount = 1},
        scored(40, Okay, 20, 30, 5, 4)},
    {"generation3_lowest", 3,
        {.grantedSessionSeconds = 3600,
            .allowanceSeconds = 3600,
            .startedSessionCount = 2,
            .availableSessionCount = 2.0,
            .shieldJourneyCount = 2,
            .breakerCount = 1,
            .backToBackTransitionCount = 1,
            .qualifyingBackToBackTransitionCount = 1,
            .controlCount = 1},
        scored(40, Okay, 20, 30, 5, 4)},

    // Usage deductions.
    {"generation1_without_allowance", 1, {.grantedSessionSeconds = 900, .controlCount = 3, .controlledTargetCount = 3},
        scored(99, Best, 0, 0, 0, 0)},
    {"generation1_ignores_session_counts", 1,
        {.startedSessionCount = 2, .shieldJourneyCount = 1, .controlCount = 3, .controlledTargetCount = 3},
        scored(99, Best, 0, 0, 0, 0)},
    {"generation2_without_sessions", 2, {.controlCount = 3, .controlledTargetCount = 3}, scored(99, Best, 0, 0, 0, 0)},
    {"generation3_without_sessions", 3, {.controlCount = 3}, scored(99, Best, 0, 0, 0, 0)},
    {"generation2_journey_ratio_floor", 2,
        {.startedSessionCount = 1,
            .availableSessionCount = 4.0,
            .shieldJourneyCount = 10,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(96, Best, 3, 0, 0, 0)}, // 20 × 0.25 × 0.5 = 2.5, rounded away from zero
    {"generation2_granted_without_allowance", 2,
        {.grantedSessionSeconds = 60,
            .startedSessionCount = 1,
            .availableSessionCount = 1.0,
            .shieldJourneyCount = 1,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(79, Great, 20, 0, 0, 0)},
    {"generation3_early_stops_count_back", 3,
        {.grantedSessionSeconds = 3600,
            .stoppedEarlySessionSeconds = 3600,
            .allowanceSeconds = 3600,
            .startedSessionCount = 2,
            .availableSessionCount = 2.0,
            .shieldJourneyCount = 2,
            .controlCount = 3},
        scored(99, Best, 0, 0, 0, 0)},
    {"generation3_ignores_targets", 3, {.controlCount = 2, .controlledTargetCount = 0}, scored(97, Best, 0, 0, 0, 2)},

    // Back-to-back thresholds: 25 % exactly gives 3, 50 % exactly gives 5.
    {"back_to_back_quarter", 2,
        {.backToBackTransitionCount = 4,
            .qualifyingBackToBackTransitionCount = 1,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(96, Best, 0, 0, 3, 0)},
    {"back_to_back_half", 2,
        {.backToBackTransitionCount = 4,
            .qualifyingBackToBackTransitionCount = 2,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(94, Best, 0, 0, 5, 0)},
    {"back_to_back_below_quarter", 2,
        {.backToBackTransitionCount = 5,
            .qualifyingBackToBackTransitionCount = 1,
            .controlCount = 3,
            .controlledTargetCount = 3},
        scored(99, Best, 0, 0, 0, 0)},
    {"back_to_back_all", 1,
        {.backToBackTransitionCount = 2,
            .qualifyingBackToBackTransitionCount = 2,
            .controlCount = 2,
            .controlledTargetCount = 2},
        scored(92, Best, 0, 0, 5, 2)},

    // Refusals, in the order they are tested.
    {"no_controls_before_negative_counts", 1, {.breakerCount = -1, .controlCount = 0}, Refusal::IneligibleNoControls},
    {"negative_controls", 2, {.controlCount = -1}, Refusal::IneligibleNoControls},
    {"negative_breakers", 1, {.breakerCount = -1, .controlCount = 1}, Refusal::InvalidNegativeCount},
    {"negative_targets", 3, {.controlCount = 1, .controlledTargetCount = -1}, Refusal::InvalidNegativeCount},
    {"available_nan", 2, {.availableSessionCount = notANumber, .controlCount = 1}, Refusal::InvalidNegativeCount},
    {"available_negative", 3, {.availableSessionCount = -0.5, .controlCount = 1}, Refusal::InvalidNegativeCount},
    {"negative_before_transitions", 3,
        {.stoppedEarlySessionSeconds = -1,
            .backToBackTransitionCount = 2,
            .qualifyingBackToBackTransitionCount = 3,
            .controlCount = 1},
        Refusal::InvalidNegativeCount},
    {"more_qualifying_than_transitions", 1,
        {.backToBackTransitionCount = 2, .qualifyingBackToBackTransitionCount = 3, .controlCount = 1},
        Refusal::InvalidTransitionCounts},
    {"generation2_more_sessions_than_journeys", 2,
        {.startedSessionCount = 2, .availableSessionCount = 2.0, .shieldJourneyCount = 1, .controlCount = 1},
        Refusal::InvalidSessionCounts},
    {"generation3_sessions_without_availability", 3,
        {.grantedSessionSeconds = 60,
            .allowanceSeconds = 60,
            .startedSessionCount = 1,
            .shieldJourneyCount = 1,
            .controlCount = 1},
        Refusal::InvalidSessionCounts},
    {"generation3_more_stopped_than_granted", 3,
        {.grantedSessionSeconds = 100,
            .stoppedEarlySessionSeconds = 200,
            .allowanceSeconds = 3600,
            .startedSessionCount = 1,
            .availableSessionCount = 1.0,
            .shieldJourneyCount = 1,
            .controlCount = 1},
        Refusal::InvalidSessionDuration},
    {"generation3_granted_without_allowance", 3,
        {.grantedSessionSeconds = 60,
            .startedSessionCount = 1,
            .availableSessionCount = 1.0,
            .shieldJourneyCount = 1,
            .controlCount = 1},
        Refusal::InvalidSessionDuration},
    {"generation3_granted_without_started_session", 3,
        {.grantedSessionSeconds = 60, .allowanceSeconds = 3600, .controlCount = 1}, Refusal::InvalidSessionDuration},
};

class QuorvaneDailyScoreCalculatorTable : public ::testing::TestWithParam<CalculatorCase> { };

} // namespace

TEST_P(QuorvaneDailyScoreCalculatorTable, scoresOrRefusesUnderBothVersionsOfTheGeneration)
{
    const CalculatorCase &c = GetParam();
    int versionsRun = 0;
    for (const Version version : allCases<Version>()) {
        if (generation(version) != c.generation)
            continue;
        // Counted so that a row whose generation matches no version cannot pass without having
        // calculated anything.
        ++versionsRun;
        SCOPED_TRACE(rawValue(version).toStdString());
        QuorvaneDailyScoreInput input = c.input;
        input.formulaVersion = version;
        if (const auto *expected = std::get_if<QuorvaneDailyScoreResult>(&c.expected)) {
            const QuorvaneDailyScoreResult result = QuorvaneDailyScoreCalculator::calculate(input);
            EXPECT_EQ(result, *expected);
            // Ties the returned band to the returned score, so the calculator and bandForScore
            // cannot drift apart unnoticed.
            EXPECT_EQ(result.band, bandForScore(result.score));
        } else {
            // EXPECT_THROW would check just the type, while the row also fixes the refusal case.
            // ADD_FAILURE catches a calculation that returns normally, and an exception of another
            // type leaves the test body and is reported by the framework as a failure.
            try {
                (void)QuorvaneDailyScoreCalculator::calculate(input);
                ADD_FAILURE() << "scored evidence that should be refused";
            } catch (const QuorvaneDailyScoreCalculationError &error) {
                EXPECT_EQ(error.errorCase(), std::get<Refusal>(c.expected)) << error.code().toStdString();
            }
        }
    }
    EXPECT_EQ(versionsRun, 2);
}

// The row name is appended to the test name, so a single row such as generation1_perfect can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, QuorvaneDailyScoreCalculatorTable, ::testing::ValuesIn(calculatorCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuorvaneDailyScoreCalculator, sessionRulesDifferByGeneration)
{
    // The same day is refused by generation 2 and 3 but scored by generation 1, which has no session test.
    QuorvaneDailyScoreInput input {
        .startedSessionCount = 2, .shieldJourneyCount = 1, .controlCount = 3, .controlledTargetCount = 3};
    // The two calls differ in formulaVersion alone, so the different outcome can come from nothing
    // else in the input.
    input.formulaVersion = Version::MacOSV1;
    EXPECT_NO_THROW((void)QuorvaneDailyScoreCalculator::calculate(input));
    input.formulaVersion = Version::IosV2;
    EXPECT_THROW((void)QuorvaneDailyScoreCalculator::calculate(input), QuorvaneDailyScoreCalculationError);
}

TEST(QuorvaneDailyScoreCalculationError, isAHashableValueOfItsCase)
{
    // Two of the three entries carry the same case and must collapse into one. That works only if
    // equal errors also hash equally, so equality and hash have to change together.
    const QSet<QuorvaneDailyScoreCalculationError> refusals {
        QuorvaneDailyScoreCalculationError(Refusal::InvalidNegativeCount),
        QuorvaneDailyScoreCalculationError(Refusal::InvalidNegativeCount),
        QuorvaneDailyScoreCalculationError(Refusal::InvalidSessionDuration)};
    EXPECT_EQ(refusals.size(), 2);
    EXPECT_TRUE(refusals.contains(QuorvaneDailyScoreCalculationError(Refusal::InvalidSessionDuration)));
    EXPECT_EQ(QuorvaneDailyScoreCalculationError(Refusal::InvalidSessionCounts).code(), u"invalid_session_counts"_s);
}

TEST(QuorvaneDailyScoreBand, boundaries)
{
    // The pairs 90/89, 75/74 and 60/59 stand on either side of a limit and show that the lower
    // limit belongs to the better band; 99 and 40 are the highest and lowest scores the table
    // expects.
    constexpr struct {
        std::int64_t score;
        QuorvaneDailyScoreBand band;
    } cases[] = {{99, Best}, {90, Best}, {89, Great}, {75, Great}, {74, Good}, {60, Good}, {59, Okay}, {40, Okay}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(bandForScore(c.score), c.band);
    }
    // withScore takes the four deductions in the same order as scored() and works out the band
    // itself, here Great because 75 is the lowest score in that band.
    EXPECT_EQ(QuorvaneDailyScoreResult::withScore(75, 4, 0, 0, 20), scored(75, Great, 4, 0, 0, 20));
}

TEST(QuorvaneDailyScoreCalculator, standaloneUsageDeductions)
{
    // Percentages outside 0 to 100 act like the nearer end, so 250 costs the same 12 as 100 and
    // -20 costs nothing. NaN has no nearer end and counts as no usage.
    constexpr struct {
        double percentage;
        std::int64_t deduction;
    } percentages[] = {{0, 0}, {-20, 0}, {75, 8}, {100, 12}, {250, 12}, {notANumber, 0}};
    for (const auto &c : percentages) {
        SCOPED_TRACE(c.percentage);
        EXPECT_EQ(QuorvaneDailyScoreCalculator::usageDeductionForPercentage(c.percentage), c.deduction);
    }
    // The arguments are started sessions, journeys and available sessions. Here 3/2.5 is capped at
    // 1 and 3/5 is 0.6, giving 20 × 1 × 0.6 = 12; without the cap it would be 14.4.
    EXPECT_EQ(QuorvaneDailyScoreCalculator::sessionUsageDeduction(3, 5, 2.5), 12);
    EXPECT_EQ(QuorvaneDailyScoreCalculator::sessionUsageDeduction(1, 10, 4.0), 3);
    // Half of the available sessions were started, so 20 × 0.5 × 1 = 10; the uncapped journey
    // ratio of 2 would double that.
    EXPECT_EQ(QuorvaneDailyScoreCalculator::sessionUsageDeduction(2, 1, 4.0), 10); // journey ratio capped at 1
    // Zero journeys must end in a zero deduction instead of a division by zero.
    EXPECT_EQ(QuorvaneDailyScoreCalculator::sessionUsageDeduction(3, 0, 2.5), 0);
    // Called alone, the helper answers 0 for a NaN availability, whereas calculate() refuses the
    // same value in the available_nan row.
    EXPECT_EQ(QuorvaneDailyScoreCalculator::sessionUsageDeduction(3, 5, notANumber), 0);
}

TEST(QuorvaneDailyScoreInput, percentagesAreClampedAndZeroWithoutADenominator)
{
    QuorvaneDailyScoreInput input {.grantedSessionSeconds = 5400,
        .allowanceSeconds = 3600,
        .backToBackTransitionCount = 4,
        .qualifyingBackToBackTransitionCount = 1};
    // 5400 of 3600 seconds is 150 %, cut to 100. Both this and the 25 % below are exact in binary,
    // so they can be compared without a tolerance.
    EXPECT_EQ(input.usagePercentage(), 100.0);
    EXPECT_EQ(input.backToBackPercentage(), 25.0);
    input.allowanceSeconds = 0;
    // A negative transition count is treated like a missing denominator and yields 0 %, not a
    // negative share.
    input.backToBackTransitionCount = -3;
    EXPECT_EQ(input.usagePercentage(), 0.0);
    EXPECT_EQ(input.backToBackPercentage(), 0.0);
}

TEST(QuorvaneDailyScoreInput, encodesAllTwelveKeysInOrder)
{
    // The numbers all differ, so two swapped fields would show up in the text, and 4.5 shows that
    // the available count keeps its fraction.
    const QuorvaneDailyScoreInput input {.formulaVersion = Version::IosV2,
        .grantedSessionSeconds = 1,
        .stoppedEarlySessionSeconds = 2,
        .allowanceSeconds = 3,
        .startedSessionCount = 4,
        .availableSessionCount = 4.5,
        .shieldJourneyCount = 6,
        .breakerCount = 7,
        .backToBackTransitionCount = 8,
        .qualifyingBackToBackTransitionCount = 9,
        .controlCount = 10,
        .controlledTargetCount = 11};
    const Json json = input;
    // Comparing the dumped text rather than the parsed values is what makes the key order part of
    // the check.
    EXPECT_EQ(dumpJson(json),
        R"({"formulaVersion":"ios-v2","grantedSessionSeconds":1,"stoppedEarlySessionSeconds":2,)"
        R"("allowanceSeconds":3,"startedSessionCount":4,"availableSessionCount":4.5,"shieldJourneyCount":6,)"
        R"("breakerCount":7,"backToBackTransitionCount":8,"qualifyingBackToBackTransitionCount":9,)"
        R"("controlCount":10,"controlledTargetCount":11})");
    // Decoding the same JSON must give back an equal input, so the encoder and decoder have to
    // agree on each key.
    EXPECT_EQ(json.get<QuorvaneDailyScoreInput>(), input);
}

TEST(QuorvaneDailyScoreInput, optionalCountsReadAsZeroByGeneration)
{
    // Builds an input that omits the started, available and journey counts. The early-stop key is
    // either absent or an explicit null, since the two reach the decoder differently and both have
    // to read as zero in generations 1 and 2.
    const auto minimal = [](const char *version, bool withStoppedEarly) {
        Json json = Json::object();
        json["formulaVersion"] = version;
        json["grantedSessionSeconds"] = 0;
        if (withStoppedEarly)
            json["stoppedEarlySessionSeconds"] = nullptr;
        json["allowanceSeconds"] = 0;
        json["breakerCount"] = 0;
        json["backToBackTransitionCount"] = 0;
        json["qualifyingBackToBackTransitionCount"] = 0;
        json["controlCount"] = 1;
        json["controlledTargetCount"] = 0;
        return json;
    };
    for (const char *version : {"ios-v1", "macos-v1", "ios-v2", "macos-v2"}) {
        SCOPED_TRACE(version);
        for (const bool withNull : {false, true}) {
            const auto input = minimal(version, withNull).get<QuorvaneDailyScoreInput>();
            EXPECT_EQ(input.stoppedEarlySessionSeconds, 0);
            EXPECT_EQ(input.startedSessionCount, 0);
            EXPECT_EQ(input.availableSessionCount, 0.0);
            EXPECT_EQ(input.shieldJourneyCount, 0);
        }
    }
    for (const char *version : {"ios-v3", "macos-v3"}) {
        SCOPED_TRACE(version);
        // From generation 3 on, early stops reduce the granted time, so a missing value is an
        // error and not a silent zero. The three session counts are absent here too, yet the error
        // must name this key.
        try {
            (void)minimal(version, false).get<QuorvaneDailyScoreInput>();
            ADD_FAILURE() << "decoded a generation-3 input without early stops";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::MissingKey);
            EXPECT_EQ(error.keyPath(), u"stoppedEarlySessionSeconds"_s);
        }
    }
    // An unknown version has to fail while decoding, before any formula could be chosen for it.
    Json unknown = minimal("macos-v4", false);
    EXPECT_THROW((void)unknown.get<QuorvaneDailyScoreInput>(), DecodingError);
}

TEST(QuorvaneDailyScoreInput, rejectsCountsBeyondSixtyFourBits)
{
    Json json = QuorvaneDailyScoreInput {.controlCount = 1};
    // This is 2^64 - 1, which fits an unsigned 64-bit number but not the signed count. A bare
    // conversion would turn it into -1, so the decoder has to report the range error itself and
    // name the key.
    json["breakerCount"] = 18446744073709551615u;
    try {
        (void)json.get<QuorvaneDailyScoreInput>();
        ADD_FAILURE() << "decoded an out-of-range count";
    } catch (const DecodingError &error) {
        EXPECT_EQ(error.errorCase(), DecodingError::Case::OutOfRange);
        EXPECT_EQ(error.keyPath(), u"breakerCount"_s);
    }
}
