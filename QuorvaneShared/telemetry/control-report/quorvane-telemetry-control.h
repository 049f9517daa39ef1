#pragma once

#include "quorvane-telemetry-control-input.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"

namespace quorvane {

/// One control reduced to buckets, flags and counts: never its name, sites, dates or times of day.
struct QuorvaneTelemetryControl {
    QuorvaneControlLifetime duration = QuorvaneControlLifetime::FromNowOn;
    /// Read only when `duration` is `CustomDuration`.
    std::optional<QuorvaneFixedDuration> fixedDuration;
    QuorvaneControlSchedule schedule;
    /// Always 0 in this application.
    qint64 appTargetCount = 0;
    qint64 websiteTargetCount = 0;
    /// Always 0 in this application.
    qint64 categoryTargetCount = 0;
    QuorvaneControlOpeningRule openingRule;
    QuorvaneHardcoreMode hardcoreMode;
    /// Absent for a control that allows no time.
    std::optional<QuorvaneControlFrictionPreset> frictionVariant;
    QuorvaneOverrideMethod overrideVariant = QuorvaneOverrideMethod::LongWait;

    [[nodiscard]] static QuorvaneTelemetryControl fromControl(const QuorvaneTelemetryControlInput &control);

    [[nodiscard]] qint64 totalTargetCount() const;
    /// The control lasts at most one day, so it applies every day whatever its schedule says.
    [[nodiscard]] bool hasImplicitSchedule() const;
    /// "implicit", "everyday" or "selected_days".
    [[nodiscard]] QString scheduleDayCategory() const;
    /// "all_day" or "custom_hours", whatever the lifetime.
    [[nodiscard]] QString scheduleToken() const;
    /// The properties of this control on "control_created" and "control_updated": 12 to 14 entries.
    [[nodiscard]] QuorvaneTelemetryProperties eventProperties() const;

    friend bool operator==(const QuorvaneTelemetryControl &, const QuorvaneTelemetryControl &) = default;
};

} // namespace quorvane
