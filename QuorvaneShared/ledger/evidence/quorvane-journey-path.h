#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Which flow an unlock request took: the normal one (friction) or the over-limit one (breaker).
enum class QuorvaneJourneyPath { Friction, Breaker };

template <> struct RawValueTable<QuorvaneJourneyPath> {
    static constexpr std::array entries {std::pair {QuorvaneJourneyPath::Friction, std::u16string_view(u"friction")},
        std::pair {QuorvaneJourneyPath::Breaker, std::u16string_view(u"breaker")}};
};

} // namespace quorvane
