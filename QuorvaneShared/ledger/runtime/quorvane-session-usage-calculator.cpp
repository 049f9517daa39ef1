/*
 * Turns a day's allowed sessions into whole-second totals of granted and given-back time, and
 * tells whether a session is still due to run. A bad duration or an overflowing total ends the
 * calculation with an exception, so no partial totals reach the caller.
 */
#include "quorvane-session-usage-calculator.h"

#include "ledger/scoring/quorvane-daily-score-calculation-error.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// 2^63: the first double outside the signed 64-bit range.
constexpr double integerLimit = 9223372036854775808.0;

[[noreturn]] void throwInvalidDuration()
{
    throw QuorvaneDailyScoreCalculationError(QuorvaneDailyScoreCalculationError::Case::InvalidSessionDuration);
}

std::int64_t roundedSeconds(double seconds)
{
    // std::round rounds halves away from zero; callers keep `seconds` within (-2^63, 2^63).
    return static_cast<std::int64_t>(std::round(seconds));
}

void addChecked(std::int64_t &total, std::int64_t seconds)
{
    // The builtin stores the wrapped sum even on overflow, so `total` must not be used after the
    // throw.
    if (__builtin_add_overflow(total, seconds, &total))
        throwInvalidDuration();
}

} // namespace

QuorvaneSessionUsageEvidence QuorvaneSessionUsageCalculator::usageEvidence(
    const QList<QuorvaneAllowedSessionEvidence> &evidence)
{
    QuorvaneSessionUsageEvidence usage;
    for (const auto &session : evidence) {
        const double granted = session.grantedDuration;
        // Written as "not within" so that NaN fails too.
        if (!(granted > 0.0 && granted < integerLimit))
            throwInvalidDuration();
        const std::int64_t grantedSeconds = roundedSeconds(granted);
        addChecked(usage.grantedSessionSeconds, grantedSeconds);
        if (!session.endedEarlyAt)
            continue;
        // A stop at the very start is accepted and gives back the whole grant; a stop at or after
        // the scheduled end is rejected.
        const double elapsed = session.endedEarlyAt->secondsSince(session.startedAt);
        if (!(elapsed >= 0.0 && std::isfinite(elapsed) && elapsed < granted))
            throwInvalidDuration();
        // A 600 second grant stopped after 240.5 leaves 359.5, which rounds to 360. The cap keeps
        // the given-back part within the rounded grant.
        addChecked(usage.stoppedEarlySessionSeconds, std::min(roundedSeconds(granted - elapsed), grantedSeconds));
    }
    return usage;
}

bool QuorvaneSessionUsageCalculator::hasRunningSession(const QList<QuorvaneAllowedSessionEvidence> &evidence, Date date)
{
    // The comparison is strict, so a session ending exactly at `date` does not count, and an empty
    // list gives false.
    return std::any_of(evidence.cbegin(), evidence.cend(), [date](const QuorvaneAllowedSessionEvidence &session) {
        return !session.endedEarlyAt && session.startedAt.addingSeconds(session.grantedDuration) > date;
    });
}

} // namespace quorvane
