/*
 * Links each environment to the text that a telemetry context writes under "environment".
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The environments that analytics data is kept apart by.
enum class QuorvaneTelemetryEnvironment {
    // Also the default in QuorvaneTelemetryContext, so a test or preview run has to set its own
    // environment or its data counts as production.
    Production,
    Staging,
    Development,
    Test,
    Preview,
};

template <> struct RawValueTable<QuorvaneTelemetryEnvironment> {
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetryEnvironment::Production, std::u16string_view(u"production")},
        std::pair {QuorvaneTelemetryEnvironment::Staging, std::u16string_view(u"staging")},
        std::pair {QuorvaneTelemetryEnvironment::Development, std::u16string_view(u"development")},
        std::pair {QuorvaneTelemetryEnvironment::Test, std::u16string_view(u"test")},
        std::pair {QuorvaneTelemetryEnvironment::Preview, std::u16string_view(u"preview")}};
};

} // namespace quorvane
