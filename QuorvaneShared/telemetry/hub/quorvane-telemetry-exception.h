#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-properties.h"
#include "telemetry/vocabulary/quorvane-telemetry-surface.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// One failure as the hub forwards it: short normalised tokens in place of free-form texts.
struct QuorvaneTelemetryException {
    /// Normalised token of the error code.
    QString code;
    /// Normalised token of the operation that failed.
    QString operation;
    QuorvaneTelemetrySurface surface = QuorvaneTelemetrySurface::Home;
    /// Normalised name of the error's type, without its namespace.
    QString type;
    /// Trimmed, at most 256 characters.
    std::optional<QString> message;
    std::optional<std::int64_t> errorCode;
    QuorvaneTelemetryProperties properties;

    friend bool operator==(const QuorvaneTelemetryException &, const QuorvaneTelemetryException &) = default;
};

} // namespace quorvane
