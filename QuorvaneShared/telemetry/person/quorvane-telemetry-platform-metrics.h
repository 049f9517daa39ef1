#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-platform.h"

#include "foundation/json-forward.h"

namespace quorvane {

/// The user's streak and XP figures on one platform.
struct QuorvaneTelemetryPlatformMetrics {
    /// Days.
    qint64 currentStreak = 0;
    /// Days.
    qint64 bestStreak = 0;
    qint64 currentWeekXP = 0;
    qint64 allTimeXP = 0;

    /// All four are 0 or more.
    [[nodiscard]] bool isValid() const;
    /// Four integers under the platform's raw value and "_current_streak", "_best_streak", "_current_week_xp" and
    /// "_all_time_xp".
    [[nodiscard]] Json payload(QuorvaneTelemetryPlatform platform) const;

    friend bool operator==(const QuorvaneTelemetryPlatformMetrics &, const QuorvaneTelemetryPlatformMetrics &)
        = default;
};

} // namespace quorvane
