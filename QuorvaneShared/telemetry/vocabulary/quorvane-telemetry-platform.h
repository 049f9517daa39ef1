#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The platform a person property or a first-seen record is about; this program reports `Macos`.
enum class QuorvaneTelemetryPlatform {
    Ios,
    Macos,
};

template <> struct RawValueTable<QuorvaneTelemetryPlatform> {
    static constexpr std::array entries {std::pair {QuorvaneTelemetryPlatform::Ios, std::u16string_view(u"ios")},
        std::pair {QuorvaneTelemetryPlatform::Macos, std::u16string_view(u"macos")}};
};

} // namespace quorvane
