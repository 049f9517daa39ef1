#pragma once

#include "foundation/json-forward.h"

#include <cstdint>

namespace quorvane {

/// The four points taken off 99 to reach a day's score.
struct QuorvaneDailyScoreDeductions {
    std::int64_t usage = 0;
    std::int64_t commitment = 0;
    std::int64_t backToBack = 0;
    std::int64_t coverage = 0;

    /// Saturates rather than overflows for stored values far outside the formula's range.
    [[nodiscard]] std::int64_t total() const;

    friend bool operator==(const QuorvaneDailyScoreDeductions &, const QuorvaneDailyScoreDeductions &) = default;
};

void to_json(Json &json, const QuorvaneDailyScoreDeductions &deductions);
void from_json(const Json &json, QuorvaneDailyScoreDeductions &deductions);

} // namespace quorvane
