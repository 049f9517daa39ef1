/*
 * Maps a score to its band by testing the thresholds downwards; 74 is still Good, 75 is Great.
 */
#include "quorvane-daily-score-band.h"

namespace quorvane {

QuorvaneDailyScoreBand bandForScore(std::int64_t score)
{
    if (score >= 90)
        return QuorvaneDailyScoreBand::Best;
    if (score > 74)
        return QuorvaneDailyScoreBand::Great;
    if (score >= 60)
        return QuorvaneDailyScoreBand::Good;
    return QuorvaneDailyScoreBand::Okay;
}

} // namespace quorvane
