#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-platform.h"

#include "foundation/date.h"
#include "foundation/json-forward.h"

namespace quorvane {

/// When the user was first seen on a platform; the analytics service keeps the first value it gets.
struct QuorvaneTelemetryPersonPropertiesSetOnce {
    QuorvaneTelemetryPlatform platform = QuorvaneTelemetryPlatform::Macos;
    Date firstObservedAt;

    /// One entry: "macos_first_observed_at" or "ios_first_observed_at" with the date as ISO 8601 text.
    [[nodiscard]] Json payload() const;

    friend bool operator==(
        const QuorvaneTelemetryPersonPropertiesSetOnce &, const QuorvaneTelemetryPersonPropertiesSetOnce &)
        = default;
};

} // namespace quorvane
