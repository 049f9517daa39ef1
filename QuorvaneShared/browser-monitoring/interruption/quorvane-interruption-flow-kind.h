#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Why the blocked page is shown: an ordinary blocked visit, or a visit after the day's time is used up.
enum class QuorvaneInterruptionFlowKind { Normal, OverLimit };

template <> struct RawValueTable<QuorvaneInterruptionFlowKind> {
    static constexpr std::array entries {
        std::pair {QuorvaneInterruptionFlowKind::Normal, std::u16string_view(u"normal")},
        std::pair {QuorvaneInterruptionFlowKind::OverLimit, std::u16string_view(u"overLimit")}};
};

} // namespace quorvane
