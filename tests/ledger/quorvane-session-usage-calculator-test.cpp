/*
 * Checks how allowed sessions are turned into whole seconds granted and seconds given back by
 * early stops, and whether a session is still running at a moment. The session helper builds
 * evidence from a shared control and start time, so a case only states the granted length and, if
 * stopped early, how long after the start. Impossible durations must raise InvalidSessionDuration
 * instead of giving a total.
 */
#include "ledger/runtime/quorvane-session-usage-calculator.h"
#include "ledger/scoring/quorvane-daily-score-calculation-error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

const QUuid control {u"AAAAAAAA-0000-4000-8000-000000000001"_s};
constexpr double start = 733600000.0;

// endedAfter counts seconds from the session's start, not back from its scheduled end.
QuorvaneAllowedSessionEvidence session(double granted, std::optional<double> endedAfter = {}, double startedAt = start)
{
    QuorvaneAllowedSessionEvidence evidence {.id = QUuid::createUuid(),
        .controlID = control,
        .startedAt = Date {startedAt},
        .grantedDuration = granted,
        .endedEarlyAt = std::nullopt};
    if (endedAfter)
        evidence.endedEarlyAt = Date {startedAt + *endedAfter};
    return evidence;
}

} // namespace

TEST(QuorvaneSessionUsageCalculator, roundsEachSessionHalfAwayFromZeroAndSums)
{
    const struct {
        const char *name;
        QList<QuorvaneAllowedSessionEvidence> evidence;
        // The first number is the total granted, the second the part given back. Stopping an 1800
        // s session after 600.4 s returns 1199.6 s, rounded to 1200. In the last row 900 + 600 +
        // 1200 makes 2700, and the 0.4 s left of the third session rounds to 0.
        QuorvaneSessionUsageEvidence usage;
    } cases[] = {
        {"nothing", {}, {0, 0}},
        {"stopped 600.4 s in", {session(1800, 600.4)}, {1800, 1200}},
        {"half a second counts as one", {session(0.5)}, {1, 0}},
        {"stopped at its start gives all of it back", {session(1799.5, 0.0)}, {1800, 1800}},
        {"half a second stopped at once", {session(0.5, 0.0)}, {1, 1}},
        {"several sessions", {session(900), session(600, 300), session(1200.4, 1200)}, {2700, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneSessionUsageCalculator::usageEvidence(c.evidence), c.usage);
    }
}

TEST(QuorvaneSessionUsageCalculator, refusesImpossibleDurations)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        // An early end may equal the start but must come before the scheduled end. 2^63 is one
        // more than a signed 64-bit integer holds; 9.2e18 fits once, but two of them overflow the
        // sum.
        QList<QuorvaneAllowedSessionEvidence> evidence;
    } cases[] = {
        {"zero", {session(0)}},
        {"negative", {session(-60)}},
        {"infinite", {session(infinity)}},
        {"not a number", {session(nan)}},
        {"2^63 seconds", {session(9223372036854775808.0)}},
        {"early end before the start", {session(600, -1)}},
        {"early end at the scheduled end", {session(600, 600)}},
        {"early end after the scheduled end", {session(600, 601)}},
        {"early end not a number", {session(600, nan)}},
        {"a valid session does not excuse a later one", {session(600), session(0)}},
        {"granted total overflows", {session(9.2e18), session(9.2e18)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)QuorvaneSessionUsageCalculator::usageEvidence(c.evidence);
            // Reached only if no exception was thrown; the loop then goes on with the remaining
            // cases.
            ADD_FAILURE() << "accepted";
        } catch (const QuorvaneDailyScoreCalculationError &error) {
            EXPECT_EQ(error.errorCase(), QuorvaneDailyScoreCalculationError::Case::InvalidSessionDuration);
        }
    }
}

TEST(QuorvaneSessionUsageCalculator, runningSessionEndsStrictlyAfterTheMoment)
{
    const Date moment {start + 600};
    EXPECT_FALSE(QuorvaneSessionUsageCalculator::hasRunningSession({}, moment));
    // A 600 s session ends exactly at the moment and so counts as over; one more millisecond makes
    // it running.
    EXPECT_FALSE(QuorvaneSessionUsageCalculator::hasRunningSession({session(600)}, moment));
    EXPECT_TRUE(QuorvaneSessionUsageCalculator::hasRunningSession({session(600.001)}, moment));
    // Stopped early: over, whatever its granted length.
    EXPECT_FALSE(QuorvaneSessionUsageCalculator::hasRunningSession({session(1800, 60)}, moment));
    // One running session is enough, even behind one that was stopped early.
    EXPECT_TRUE(QuorvaneSessionUsageCalculator::hasRunningSession({session(1800, 60), session(900)}, moment));
}
