#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The app that produced the data; this program is `MacosApp`.
enum class QuorvaneTelemetrySource {
    IosApp,
    MacosApp,
};

template <> struct RawValueTable<QuorvaneTelemetrySource> {
    static constexpr std::array entries {std::pair {QuorvaneTelemetrySource::IosApp, std::u16string_view(u"ios_app")},
        std::pair {QuorvaneTelemetrySource::MacosApp, std::u16string_view(u"macos_app")}};
};

} // namespace quorvane
