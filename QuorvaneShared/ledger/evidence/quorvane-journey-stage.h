#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// A step of an unlock request's life. Expired means dropped as stale, its ready moment over a day past.
enum class QuorvaneJourneyStage { Requested, RequirementCompleted, AllowedSessionStarted, Cancelled, Failed, Expired };

template <> struct RawValueTable<QuorvaneJourneyStage> {
    static constexpr std::array entries {std::pair {QuorvaneJourneyStage::Requested, std::u16string_view(u"requested")},
        std::pair {QuorvaneJourneyStage::RequirementCompleted, std::u16string_view(u"requirementCompleted")},
        std::pair {QuorvaneJourneyStage::AllowedSessionStarted, std::u16string_view(u"allowedSessionStarted")},
        std::pair {QuorvaneJourneyStage::Cancelled, std::u16string_view(u"cancelled")},
        std::pair {QuorvaneJourneyStage::Failed, std::u16string_view(u"failed")},
        std::pair {QuorvaneJourneyStage::Expired, std::u16string_view(u"expired")}};
};

} // namespace quorvane
