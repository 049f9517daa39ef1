/*
 * Reduces a day record to one streak outcome; a miss is tested first, so it outweighs a neutral
 * reason.
 */
#include "quorvane-streak-day.h"

namespace quorvane {

QuorvaneStreakDayOutcome outcomeForDayRecord(const QuorvaneRuntimeDayRecord &record)
{
    if (record.overLimitUnlockCount > 0 || record.missedReason)
        return QuorvaneStreakDayOutcome::Missed;
    if (record.neutralReason)
        return QuorvaneStreakDayOutcome::Neutral;
    return QuorvaneStreakDayOutcome::Controlled;
}

} // namespace quorvane
