/*
 * Averages recorded scores, with a provisional score weighing as much as one record.
 */
#include "quorvane-score-period-aggregator.h"

namespace quorvane {

std::optional<double> QuorvaneScorePeriodAggregator::averageScore(
    const QList<QuorvaneDailyScoreRecord> &records, const std::optional<QuorvaneDailyScoreResult> &provisional)
{
    double sum = 0.0;
    qsizetype count = 0;
    for (const auto &record : records) {
        sum += static_cast<double>(record.result.score);
        ++count;
    }
    // Records of 80 and 90 with a provisional 40 give 210 / 3, or 70.
    if (provisional) {
        sum += static_cast<double>(provisional->score);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

} // namespace quorvane
