#pragma once

#include "ledger/records/quorvane-daily-score-record.h"

#include <optional>

namespace quorvane {

class QuorvaneScorePeriodAggregator final {
public:
    QuorvaneScorePeriodAggregator() = delete;

    /// The unrounded mean of the records' scores and the provisional score when given; nothing without any score.
    [[nodiscard]] static std::optional<double> averageScore(
        const QList<QuorvaneDailyScoreRecord> &records, const std::optional<QuorvaneDailyScoreResult> &provisional);
};

} // namespace quorvane
