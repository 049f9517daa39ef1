#pragma once

#include "quorvane-runtime-streak-phase.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// The streak figures and today's figures in one record, as the dashboard builds it.
struct QuorvaneRuntimeSummary {
    std::int64_t currentStreak = 0;
    std::int64_t bestStreak = 0;
    std::optional<QString> lastFinalizedDayKey;
    QuorvaneRuntimeStreakPhase streakPhase = QuorvaneRuntimeStreakPhase::None;
    /// Controls in force when the summary was built; stored as "activePactCount".
    std::int64_t activeControlCount = 0;
    /// Today's tracked browsing; absent without a usage snapshot for today.
    std::optional<std::int64_t> todayTrackedSeconds;
    /// `todayTrackedSeconds` / 60, truncated; absent together with it.
    std::optional<std::int64_t> todayTrackedMinutes;
    std::optional<std::int64_t> grantedSessionCount;
    std::optional<std::int64_t> grantedSessionMinutes;
    std::int64_t overLimitUnlockCount = 0;

    /// Both streaks 0, phase none, nothing tracked.
    [[nodiscard]] static const QuorvaneRuntimeSummary &empty();

    /// The summary of a streak state and today's figures. `latestStreakDay` is the latest of the streak days, none
    /// before the first; `grantedSessionCount` and `overLimitUnlockCount` are summed over today's control records.
    [[nodiscard]] static QuorvaneRuntimeSummary summarising(const QuorvaneRuntimeStreakState &streak,
        const std::optional<QuorvaneRuntimeDayRecord> &latestStreakDay, std::int64_t activeControlCount,
        std::optional<std::int64_t> todayTrackedSeconds, std::int64_t grantedSessionCount,
        std::int64_t overLimitUnlockCount);

    friend bool operator==(const QuorvaneRuntimeSummary &, const QuorvaneRuntimeSummary &) = default;
};

[[nodiscard]] size_t qHash(const QuorvaneRuntimeSummary &summary, size_t seed = 0);

void to_json(Json &json, const QuorvaneRuntimeSummary &summary);
void from_json(const Json &json, QuorvaneRuntimeSummary &summary);

} // namespace quorvane
