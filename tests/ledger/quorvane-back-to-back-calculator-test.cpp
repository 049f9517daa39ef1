/*
 * Checks how successive sessions on the same control are counted, and how many of them followed
 * too closely. Records are grouped by control and sorted by start, and each neighbouring pair is
 * one transition. It qualifies when the gap from the earlier session's scheduled end to the next
 * start is shorter than the earlier session's granted length. A list with a duration that is not
 * positive is refused as a whole.
 */
#include "ledger/evidence/quorvane-back-to-back-calculator.h"
#include "ledger/scoring/quorvane-daily-score-calculation-error.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

const QUuid controlX = QUuid::fromString(u"00000000-0000-4000-8000-0000000000AA"_s);
const QUuid controlY = QUuid::fromString(u"00000000-0000-4000-8000-0000000000BB"_s);

constexpr double ten = 36000;
constexpr double minute = 60;

// Each record gets a fresh id, so pairing can depend only on control and start time.
QuorvaneAllowedSessionEvidence session(
    double startedAt, double duration, QUuid control = controlX, std::optional<double> endedEarlyAt = std::nullopt)
{
    return {.id = QUuid::createUuid(),
        .controlID = control,
        .startedAt = Date {startedAt},
        .grantedDuration = duration,
        .endedEarlyAt = endedEarlyAt ? std::optional<Date>(Date {*endedEarlyAt}) : std::nullopt};
}

QuorvaneBackToBackEvidence transitions(std::int64_t all, std::int64_t qualifying)
{
    return {.transitionCount = all, .qualifyingTransitionCount = qualifying};
}

} // namespace

TEST(QuorvaneBackToBackCalculator, countsTransitionsPerControlAgainstThePreviousLength)
{
    struct Case {
        const char *name;
        QList<QuorvaneAllowedSessionEvidence> records;
        QuorvaneBackToBackEvidence expected;
    };
    // A 900 s session at 10:00 ends at 10:15. A start at 10:20 leaves 5 minutes and qualifies;
    // 10:30 leaves exactly 15 and does not; 10:10 gives a negative gap and does. With the next
    // start at 10:29 the gap is 14 minutes, which qualifies against the earlier 15 minutes even
    // though the new session lasts only one.
    const Case cases[] = {
        {"empty", {}, transitions(0, 0)},
        {"one_per_control", {session(ten, 900, controlX), session(ten + 60, 900, controlY)}, transitions(0, 0)},
        {"gap_below_length", {session(ten, 900), session(ten + 20 * minute, 900)}, transitions(1, 1)},
        {"gap_equal_to_length", {session(ten, 900), session(ten + 30 * minute, 900)}, transitions(1, 0)},
        {"overlap", {session(ten, 900), session(ten + 10 * minute, 900)}, transitions(1, 1)},
        {"previous_length_is_the_threshold", {session(ten, 900), session(ten + 29 * minute, 60)}, transitions(1, 1)},
        {"unsorted_input", {session(ten + 20 * minute, 900), session(ten, 900)}, transitions(1, 1)},
        {"three_sessions", {session(ten, 900), session(ten + 20 * minute, 900), session(ten + 90 * minute, 900)},
            transitions(2, 1)},
        {"same_start_pairs_and_qualifies", {session(ten, 900), session(ten, 60)}, transitions(1, 1)},
        {"early_stop_keeps_the_scheduled_end", {session(ten, 900, controlX, ten + 60), session(ten + 30 * minute, 900)},
            transitions(1, 0)},
        {"controls_never_pair",
            {session(ten, 900, controlX), session(ten + 60, 900, controlY), session(ten + 20 * minute, 900, controlX),
                session(ten + 300 * minute, 900, controlY)},
            transitions(2, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneBackToBackCalculator::evidence(c.records), c.expected);
    }
}

TEST(QuorvaneBackToBackCalculator, anyNonPositiveDurationRefusesTheWholeList)
{
    // NaN is neither above nor below zero, so a check written as "duration <= 0" would let it
    // through.
    for (const double duration : {0.0, -60.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        // The bad record is alone for its control and would form no pair.
        const QList<QuorvaneAllowedSessionEvidence> records {
            session(ten, 900), session(ten + 60, 900), session(ten, duration, controlY)};
        try {
            (void)QuorvaneBackToBackCalculator::evidence(records);
            // Reached only when the call returns instead of throwing.
            ADD_FAILURE() << "accepted a non-positive duration";
        } catch (const QuorvaneDailyScoreCalculationError &error) {
            // Zero and NaN are reported under this same case, despite its name.
            EXPECT_EQ(error.errorCase(), QuorvaneDailyScoreCalculationError::Case::InvalidNegativeCount);
        }
    }
}

TEST(QuorvaneBackToBackCalculator, nanStartTimesSortLastWithoutBreakingTheSort)
{
    // NaN compares false with everything, which breaks the ordering std::sort relies on unless the
    // comparison places it explicitly. The two pairs that involve NaN still count as transitions
    // but cannot qualify, hence 3 and 1.
    const QList<QuorvaneAllowedSessionEvidence> records {session(std::numeric_limits<double>::quiet_NaN(), 900),
        session(ten + 20 * minute, 900), session(ten, 900), session(std::numeric_limits<double>::quiet_NaN(), 900)};
    // Sorted: 10:00, 10:20, NaN, NaN; only the first pair has a number to compare.
    EXPECT_EQ(QuorvaneBackToBackCalculator::evidence(records), transitions(3, 1));
}
