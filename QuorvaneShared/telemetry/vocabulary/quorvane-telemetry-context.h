#pragma once

#include "quorvane-telemetry-environment.h"
#include "quorvane-telemetry-platform.h"
#include "quorvane-telemetry-source.h"
#include "quorvane-telemetry-surface.h"

#include <QString>

namespace quorvane {

/// Where telemetry comes from: the keys that the analytics adapter sends with every event.
struct QuorvaneTelemetryContext {
    /// The version of the event format that contexts made here carry.
    static constexpr qint64 currentEventVersion = 1;

    QuorvaneTelemetryContext() = default;
    QuorvaneTelemetryContext(QuorvaneTelemetryPlatform platform, QuorvaneTelemetrySource source,
        QuorvaneTelemetryEnvironment environment, QString release, QString appVersion, QString build,
        QuorvaneTelemetrySurface surface);

    QuorvaneTelemetryPlatform platform = QuorvaneTelemetryPlatform::Macos;
    QuorvaneTelemetrySource source = QuorvaneTelemetrySource::MacosApp;
    QuorvaneTelemetryEnvironment environment = QuorvaneTelemetryEnvironment::Production;
    QString release;
    QString appVersion;
    QString build;
    qint64 eventVersion = currentEventVersion;
    QuorvaneTelemetrySurface surface = QuorvaneTelemetrySurface::Home;

    friend bool operator==(const QuorvaneTelemetryContext &, const QuorvaneTelemetryContext &) = default;
};

/// Every key is written and every key is required.
void to_json(Json &json, const QuorvaneTelemetryContext &context);
void from_json(const Json &json, QuorvaneTelemetryContext &context);

} // namespace quorvane
