#pragma once

#include "quorvane-runtime-day-record.h"
#include "quorvane-runtime-streak-state.h"

#include <optional>

namespace quorvane {

/// Where the streak stands, as the dashboard shows and the streak publication sends it.
enum class QuorvaneRuntimeStreakPhase {
    /// No running streak.
    None,
    Active,
    /// The latest day was a rest day of a control scheduled again soon.
    Neutral,
    /// A missed day is being forgiven.
    Grace,
    /// The forgiven day was followed by another miss, which reset the streak.
    Broken
};

template <> struct RawValueTable<QuorvaneRuntimeStreakPhase> {
    static constexpr std::array entries {std::pair {QuorvaneRuntimeStreakPhase::None, std::u16string_view(u"none")},
        std::pair {QuorvaneRuntimeStreakPhase::Active, std::u16string_view(u"active")},
        std::pair {QuorvaneRuntimeStreakPhase::Neutral, std::u16string_view(u"neutral")},
        std::pair {QuorvaneRuntimeStreakPhase::Grace, std::u16string_view(u"grace")},
        std::pair {QuorvaneRuntimeStreakPhase::Broken, std::u16string_view(u"broken")}};
};

/// The phase of `streak` whose latest streak day is `latestDay` (none before the first streak day).
[[nodiscard]] QuorvaneRuntimeStreakPhase runtimeStreakPhase(
    const QuorvaneRuntimeStreakState &streak, const std::optional<QuorvaneRuntimeDayRecord> &latestDay);

} // namespace quorvane
