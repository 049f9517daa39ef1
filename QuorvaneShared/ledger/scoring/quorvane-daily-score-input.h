#pragma once

#include "quorvane-daily-score-formula-version.h"

#include "foundation/json-forward.h"

#include <cstdint>

namespace quorvane {

/// One day's evidence, everything the score formula reads. Counts are signed so that a negative count in stored data
/// reaches the calculator, which refuses it; durations are whole seconds.
struct QuorvaneDailyScoreInput {
    QuorvaneDailyScoreFormulaVersion formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV3;
    std::int64_t grantedSessionSeconds = 0;
    std::int64_t stoppedEarlySessionSeconds = 0;
    std::int64_t allowanceSeconds = 0;
    std::int64_t startedSessionCount = 0;
    /// How many sessions the day's allowance holds; fractional.
    double availableSessionCount = 0.0;
    std::int64_t shieldJourneyCount = 0;
    std::int64_t breakerCount = 0;
    std::int64_t backToBackTransitionCount = 0;
    std::int64_t qualifyingBackToBackTransitionCount = 0;
    std::int64_t controlCount = 0;
    std::int64_t controlledTargetCount = 0;

    /// Granted seconds as a share of the allowance, 0 ... 100; 0 without an allowance.
    [[nodiscard]] double usagePercentage() const;
    /// Qualifying transitions as a share of all transitions, 0 ... 100; 0 without transitions.
    [[nodiscard]] double backToBackPercentage() const;

    friend bool operator==(const QuorvaneDailyScoreInput &, const QuorvaneDailyScoreInput &) = default;
};

void to_json(Json &json, const QuorvaneDailyScoreInput &input);
void from_json(const Json &json, QuorvaneDailyScoreInput &input);

} // namespace quorvane
