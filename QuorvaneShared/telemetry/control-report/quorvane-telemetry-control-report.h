#pragma once

#include "quorvane-telemetry-control-snapshot.h"
#include "telemetry/vocabulary/quorvane-telemetry-platform.h"

#include "foundation/date.h"
#include "foundation/json-forward.h"

namespace quorvane {

/// A snapshot and the moment it was observed; it travels as a person property.
struct QuorvaneTelemetryControlReport {
    QuorvaneTelemetryControlSnapshot snapshot;
    Date observedAt;

    /// The 23 person properties of the report, each key made of the platform's raw value, "_control_" and a suffix:
    /// integers, and the observation moment as ISO 8601 text to the second. Meant for a consistent snapshot.
    [[nodiscard]] Json personProperties(QuorvaneTelemetryPlatform platform) const;

    friend bool operator==(const QuorvaneTelemetryControlReport &, const QuorvaneTelemetryControlReport &) = default;
};

} // namespace quorvane
