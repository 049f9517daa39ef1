/*
 * Folds finished days into a streak state. `evaluate` sorts the days and feeds each state returned
 * by `applyDayOutcome` into the next call, so a full recount and a single step follow the same
 * rule. The forgiven miss lives in the state as a day key until a controlled day clears it.
 */
#include "quorvane-streak-policy.h"

#include <algorithm>
#include <limits>

namespace quorvane {

QuorvaneRuntimeStreakState QuorvaneStreakPolicy::applyDayOutcome(
    const QString &dayKey, QuorvaneStreakDayOutcome outcome, const QuorvaneRuntimeStreakState &state)
{
    QuorvaneRuntimeStreakState next = state;
    switch (outcome) {
    case QuorvaneStreakDayOutcome::Controlled:
        // A stored counter at the very top of the range stays there rather than wrapping.
        if (next.currentStreak < std::numeric_limits<std::int64_t>::max())
            ++next.currentStreak;
        next.bestStreak = std::max(next.bestStreak, next.currentStreak);
        next.outstandingGraceMissDayKey.reset();
        break;
    case QuorvaneStreakDayOutcome::Neutral:
        break;
    case QuorvaneStreakDayOutcome::Missed:
        // The same day finished twice is one miss, not two.
        if (next.outstandingGraceMissDayKey && *next.outstandingGraceMissDayKey != dayKey) {
            next.currentStreak = 0;
            next.lastResetDayKey = dayKey;
        }
        // Kept after a reset too, so a third miss resets again. A run of 5 stays 5 after one miss
        // and drops to 0 after a miss on another day, even with a neutral day between.
        next.outstandingGraceMissDayKey = dayKey;
        break;
    }
    next.lastFinalizedDayKey = dayKey;
    return next;
}

QuorvaneRuntimeStreakState QuorvaneStreakPolicy::evaluate(const QList<QuorvaneStreakDay> &days)
{
    QList<QuorvaneStreakDay> ordered = days;
    // Order matters within one day key: controlled then missed leaves a miss outstanding, while
    // missed then controlled clears it.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const QuorvaneStreakDay &a, const QuorvaneStreakDay &b) { return a.dayKey < b.dayKey; });
    QuorvaneRuntimeStreakState state = QuorvaneRuntimeStreakState::empty();
    for (const auto &day : std::as_const(ordered))
        state = applyDayOutcome(day.dayKey, day.outcome, state);
    return state;
}

} // namespace quorvane
