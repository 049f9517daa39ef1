/*
 * Lists the choices of the blocked page and pairs each with a fixed text, so that code working on
 * raw values can translate between the two.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// What the user chose on the blocked page.
enum class QuorvaneInterruptionActionKind { BeginTimedWait, CancelUnlock, StartSession, StartSessionWithPartnerCode };

// The array takes its size from the pairs, so a new enumerator without a pair still compiles here
// but has no text in this table.
template <> struct RawValueTable<QuorvaneInterruptionActionKind> {
    static constexpr std::array entries {
        std::pair {QuorvaneInterruptionActionKind::BeginTimedWait, std::u16string_view(u"beginTimedWait")},
        std::pair {QuorvaneInterruptionActionKind::CancelUnlock, std::u16string_view(u"cancelUnlock")},
        std::pair {QuorvaneInterruptionActionKind::StartSession, std::u16string_view(u"startSession")},
        std::pair {QuorvaneInterruptionActionKind::StartSessionWithPartnerCode,
            std::u16string_view(u"startSessionWithPartnerCode")}};
};

} // namespace quorvane
