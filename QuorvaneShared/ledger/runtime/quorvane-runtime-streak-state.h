#pragma once

#include "foundation/json-forward.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// The streak counters, advanced one finalised day at a time.
struct QuorvaneRuntimeStreakState {
    std::int64_t currentStreak = 0;
    std::int64_t bestStreak = 0;
    std::optional<QString> lastFinalizedDayKey;
    /// A missed day that is forgiven for as long as a controlled day follows before the next miss.
    std::optional<QString> outstandingGraceMissDayKey;
    /// The day whose miss last set the current streak back to 0.
    std::optional<QString> lastResetDayKey;

    /// Both counters 0, no day keys.
    [[nodiscard]] static const QuorvaneRuntimeStreakState &empty();

    friend bool operator==(const QuorvaneRuntimeStreakState &, const QuorvaneRuntimeStreakState &) = default;
};

void to_json(Json &json, const QuorvaneRuntimeStreakState &state);
void from_json(const Json &json, QuorvaneRuntimeStreakState &state);

} // namespace quorvane
