#pragma once

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-friction-preset.h"
#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-override-method.h"

#include <QString>

namespace quorvane {

// The tokens that control options travel as in analytics: the snake_case form of each stored raw value, fixed here
// so that a renamed case can never change what the analytics data holds.

[[nodiscard]] QString telemetryValue(QuorvaneControlLifetime lifetime);
[[nodiscard]] QString telemetryValue(QuorvaneControlAccessModeChoice choice);
[[nodiscard]] QString telemetryValue(QuorvaneOverrideMethod method);
[[nodiscard]] QString telemetryValue(QuorvaneControlFrictionPreset preset);

} // namespace quorvane
