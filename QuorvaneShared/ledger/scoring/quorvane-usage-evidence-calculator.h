#pragma once

#include "quorvane-control-usage-contribution.h"

#include <QList>

namespace quorvane {

class QuorvaneUsageEvidenceCalculator final {
public:
    QuorvaneUsageEvidenceCalculator() = delete;

    /// The used share, 0 ... 100, pooled over the allowances of the controls scheduled that day (not averaged per
    /// control). Throws `QuorvaneDailyScoreCalculationError` (invalid negative count) when any contribution, scheduled
    /// or not, has negative seconds.
    [[nodiscard]] static double usagePercentage(const QList<QuorvaneControlUsageContribution> &contributions);
};

} // namespace quorvane
