#pragma once

#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-opening-rule.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-hardcore-mode.h"
#include "control-model/quorvane-override-method.h"

#include <optional>

namespace quorvane {

/// The parts of a stored control that its telemetry reads. Names, sites and dates stay behind: only the number of
/// sites is taken.
struct QuorvaneTelemetryControlInput {
    QuorvaneControlLifetime duration = QuorvaneControlLifetime::FromNowOn;
    std::optional<QuorvaneFixedDuration> fixedDuration;
    QuorvaneControlSchedule schedule;
    qint64 siteCount = 0;
    QuorvaneControlOpeningRule openingRule;
    QuorvaneOverrideMethod unlockMethod = QuorvaneOverrideMethod::LongWait;
    /// Absent when the control stores none.
    std::optional<QuorvaneHardcoreMode> storedHardcoreMode;

    friend bool operator==(const QuorvaneTelemetryControlInput &, const QuorvaneTelemetryControlInput &) = default;
};

} // namespace quorvane
