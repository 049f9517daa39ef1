#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Whether a connection between two people is in force. Sent and read as its raw text; any other text fails the
/// record that holds it.
enum class QuorvaneSocialConnectionStatus { Active, Hidden };

template <> struct RawValueTable<QuorvaneSocialConnectionStatus> {
    static constexpr std::array entries {
        std::pair {QuorvaneSocialConnectionStatus::Active, std::u16string_view(u"active")},
        std::pair {QuorvaneSocialConnectionStatus::Hidden, std::u16string_view(u"hidden")}};
};

} // namespace quorvane
