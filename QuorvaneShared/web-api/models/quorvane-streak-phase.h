#pragma once

#include "foundation/raw-value-enum.h"

#include <type_traits>

namespace quorvane {

/// The streak state the server keeps for a user.
enum class QuorvaneStreakPhase { Building, Protected, Broken };

template <> struct RawValueTable<QuorvaneStreakPhase> {
    static constexpr std::array entries {std::pair {QuorvaneStreakPhase::Building, std::u16string_view(u"building")},
        std::pair {QuorvaneStreakPhase::Protected, std::u16string_view(u"protected")},
        std::pair {QuorvaneStreakPhase::Broken, std::u16string_view(u"broken")}};
};

/// The five runtime phases as the ledger names them (none, active, neutral, grace, broken).
template <class RuntimePhase>
concept QuorvaneRuntimeStreakPhaseLike = std::is_enum_v<RuntimePhase> && requires
{
    RuntimePhase::None;
    RuntimePhase::Active;
    RuntimePhase::Neutral;
    RuntimePhase::Grace;
    RuntimePhase::Broken;
};

/// A grace day keeps the streak protected; only a broken streak is reported broken; every other phase is building.
template <QuorvaneRuntimeStreakPhaseLike RuntimePhase>
[[nodiscard]] constexpr QuorvaneStreakPhase streakPhaseFromRuntimePhase(RuntimePhase phase)
{
    if (phase == RuntimePhase::Grace)
        return QuorvaneStreakPhase::Protected;
    if (phase == RuntimePhase::Broken)
        return QuorvaneStreakPhase::Broken;
    return QuorvaneStreakPhase::Building;
}

} // namespace quorvane
