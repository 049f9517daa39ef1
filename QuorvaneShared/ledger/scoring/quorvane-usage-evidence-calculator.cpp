/*
 * Pools used and allowed seconds over the day's scheduled controls and turns the two totals into
 * one clamped percentage.
 */
#include "quorvane-usage-evidence-calculator.h"

#include "quorvane-daily-score-calculation-error.h"

namespace quorvane {

double QuorvaneUsageEvidenceCalculator::usagePercentage(const QList<QuorvaneControlUsageContribution> &contributions)
{
    // Runs as its own pass because the summing loop skips unscheduled contributions, which must be
    // checked too.
    for (const auto &contribution : contributions) {
        if (contribution.usedSeconds < 0 || contribution.allowanceSeconds < 0)
            throw QuorvaneDailyScoreCalculationError(QuorvaneDailyScoreCalculationError::Case::InvalidNegativeCount);
    }
    // 128-bit totals cannot overflow for any list of 64-bit values that fits in memory.
    __int128 totalAllowance = 0;
    __int128 totalUsed = 0;
    for (const auto &contribution : contributions) {
        if (!contribution.isScheduledOnDay || contribution.allowanceSeconds <= 0)
            continue;
        totalAllowance += contribution.allowanceSeconds;
        // Used 30 of 60 and 0 of 180 give 30 / 240, or 12.5; averaging the two shares would give
        // 25.
        totalUsed += contribution.usedSeconds;
    }
    if (totalAllowance <= 0)
        return 0.0;
    const double percentage = static_cast<double>(totalUsed) / static_cast<double>(totalAllowance) * 100.0;
    if (percentage <= 0.0)
        return 0.0;
    // Use beyond the allowance is cut off: 90 of 60 seconds gives 150, returned as 100.
    return percentage > 100.0 ? 100.0 : percentage;
}

} // namespace quorvane
