/*
 * Plain value that carries an event's name, surface and properties together. It checks nothing
 * itself, and a default-constructed one reads as a `Pageview` on `Home`, so set the name
 * explicitly.
 */
#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"
#include "telemetry/vocabulary/quorvane-telemetry-surface.h"

namespace quorvane {

/// One event that passed the hub's vocabulary checks.
struct QuorvaneTelemetryEvent {
    QuorvaneTelemetryEventName name = QuorvaneTelemetryEventName::Pageview;
    QuorvaneTelemetrySurface surface = QuorvaneTelemetrySurface::Home;
    QuorvaneTelemetryProperties properties;

    friend bool operator==(const QuorvaneTelemetryEvent &, const QuorvaneTelemetryEvent &) = default;
};

} // namespace quorvane
