#pragma once

#include "control-model/quorvane-control-friction-preset.h"

#include <optional>

namespace quorvane {

/// One concrete friction of one unlock attempt.
struct QuorvaneResolvedFriction {
    QuorvaneControlFrictionPreset option = QuorvaneControlFrictionPreset::ShortWait;
    /// Seconds the friction occupies: the wait itself, the length of the breathing exercise, or the fixed reading
    /// time of a prompt.
    qint64 waitSeconds = 0;
    /// Present only for a mindful breath.
    std::optional<qint64> breathCount;

    friend bool operator==(const QuorvaneResolvedFriction &, const QuorvaneResolvedFriction &) = default;
};

} // namespace quorvane
