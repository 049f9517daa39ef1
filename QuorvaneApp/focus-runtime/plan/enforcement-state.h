#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The runtime plan's decision for one visit.
enum class EnforcementState {
    /// Blocked, with a normal session on offer behind the control's friction.
    Blocked,
    /// A running allowed session covers the visit.
    SessionActive,
    /// The day's allowance cannot hold another session; only the control's override is on offer.
    OverLimitBlocked
};

template <> struct RawValueTable<EnforcementState> {
    static constexpr std::array entries {std::pair {EnforcementState::Blocked, std::u16string_view(u"blocked")},
        std::pair {EnforcementState::SessionActive, std::u16string_view(u"sessionActive")},
        std::pair {EnforcementState::OverLimitBlocked, std::u16string_view(u"overLimitBlocked")}};
};

} // namespace quorvane
