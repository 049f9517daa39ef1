#pragma once

#include "quorvane-daily-score-calculation-error.h"
#include "quorvane-daily-score-input.h"
#include "quorvane-daily-score-result.h"

namespace quorvane {

/// The daily score formula: 99 minus four deductions, with a floor.
class QuorvaneDailyScoreCalculator final {
public:
    QuorvaneDailyScoreCalculator() = delete;

    /// Throws `QuorvaneDailyScoreCalculationError` for evidence that cannot be scored, and nothing else.
    [[nodiscard]] static QuorvaneDailyScoreResult calculate(const QuorvaneDailyScoreInput &input);
    /// The generation-1 usage deduction, 0 ... 12, for a usage percentage (clamped to 0 ... 100; NaN reads as 0).
    [[nodiscard]] static std::int64_t usageDeductionForPercentage(double percentage);
    /// The generation-2 usage deduction, 0 ... 20.
    [[nodiscard]] static std::int64_t sessionUsageDeduction(
        std::int64_t started, std::int64_t shieldJourneys, double available);
};

} // namespace quorvane
