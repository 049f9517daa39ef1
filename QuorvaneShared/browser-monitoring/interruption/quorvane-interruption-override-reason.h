#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Which rule an over-limit visit of the blocked page overrides.
enum class QuorvaneInterruptionOverrideReason { DailyLimit, FullBlock };

template <> struct RawValueTable<QuorvaneInterruptionOverrideReason> {
    static constexpr std::array entries {
        std::pair {QuorvaneInterruptionOverrideReason::DailyLimit, std::u16string_view(u"dailyLimit")},
        std::pair {QuorvaneInterruptionOverrideReason::FullBlock, std::u16string_view(u"fullBlock")}};
};

} // namespace quorvane
