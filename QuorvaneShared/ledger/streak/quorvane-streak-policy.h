#pragma once

#include "quorvane-streak-day.h"

#include "ledger/runtime/quorvane-runtime-streak-state.h"

#include <QList>

namespace quorvane {

/// The streak rule: a controlled day extends the run, a neutral day leaves it alone, and one missed day is forgiven
/// as long as a controlled day follows before the next miss on another day.
class QuorvaneStreakPolicy final {
public:
    QuorvaneStreakPolicy() = delete;

    /// `state` advanced by one finished day.
    [[nodiscard]] static QuorvaneRuntimeStreakState applyDayOutcome(
        const QString &dayKey, QuorvaneStreakDayOutcome outcome, const QuorvaneRuntimeStreakState &state);
    /// The days in day-key order (equal keys in the given order), folded from the empty state.
    [[nodiscard]] static QuorvaneRuntimeStreakState evaluate(const QList<QuorvaneStreakDay> &days);
};

} // namespace quorvane
