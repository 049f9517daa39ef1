/*
 * Picks the streak phase by fixed precedence: an outstanding grace miss first, then a neutral
 * latest day, then the counter.
 */
#include "quorvane-runtime-streak-phase.h"

namespace quorvane {

QuorvaneRuntimeStreakPhase runtimeStreakPhase(
    const QuorvaneRuntimeStreakState &streak, const std::optional<QuorvaneRuntimeDayRecord> &latestDay)
{
    if (streak.outstandingGraceMissDayKey) {
        // A reset key that is absent or names another day still gives Grace.
        return streak.lastResetDayKey == streak.outstandingGraceMissDayKey ? QuorvaneRuntimeStreakPhase::Broken
                                                                           : QuorvaneRuntimeStreakPhase::Grace;
    }
    if (latestDay && latestDay->neutralReason)
        return QuorvaneRuntimeStreakPhase::Neutral;
    return streak.currentStreak > 0 ? QuorvaneRuntimeStreakPhase::Active : QuorvaneRuntimeStreakPhase::None;
}

} // namespace quorvane
