#pragma once

#include "ledger/runtime/quorvane-runtime-day-record.h"

#include <QString>

namespace quorvane {

/// What a finished day does to the streak: extends it, leaves it as it is, or counts as missed.
enum class QuorvaneStreakDayOutcome { Controlled, Neutral, Missed };

/// One finished day as the streak fold takes it.
struct QuorvaneStreakDay {
    /// A zero-padded day key, so that text order is date order.
    QString dayKey;
    QuorvaneStreakDayOutcome outcome = QuorvaneStreakDayOutcome::Controlled;

    friend bool operator==(const QuorvaneStreakDay &, const QuorvaneStreakDay &) = default;
};

/// Missed when the day had an over-limit unlock or a miss reason, whatever its schedules said; else neutral with a
/// neutral reason; else controlled.
[[nodiscard]] QuorvaneStreakDayOutcome outcomeForDayRecord(const QuorvaneRuntimeDayRecord &record);

} // namespace quorvane
