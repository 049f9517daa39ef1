/*
 * Copies the fields that telemetry reads out of a control into a plain input and passes it to
 * `fromControl` for conversion; a field not copied here does not reach the report.
 */
#include "control-telemetry.h"

namespace quorvane {

QuorvaneTelemetryControlInput telemetryControlInput(const Control &control)
{
    QuorvaneTelemetryControlInput input;
    input.duration = control.duration;
    input.fixedDuration = control.fixedDuration;
    input.schedule = control.schedule;
    input.siteCount = control.sites.size();
    input.openingRule = control.openingRule;
    input.unlockMethod = control.unlockMethod;
    input.storedHardcoreMode = control.storedHardcoreMode;
    return input;
}

QuorvaneTelemetryControl telemetryControl(const Control &control)
{
    return QuorvaneTelemetryControl::fromControl(telemetryControlInput(control));
}

} // namespace quorvane
