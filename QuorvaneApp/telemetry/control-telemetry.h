#pragma once

#include "control-model/record/control.h"
#include "telemetry/control-report/quorvane-telemetry-control.h"

namespace quorvane {

/// The parts of a stored control that its telemetry reads: the number of its sites, never the sites themselves.
[[nodiscard]] QuorvaneTelemetryControlInput telemetryControlInput(const Control &control);

/// A control reduced to telemetry values, for the composer's events and the focus runtime's report.
[[nodiscard]] QuorvaneTelemetryControl telemetryControl(const Control &control);

} // namespace quorvane
