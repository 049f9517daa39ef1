#pragma once

#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "control-model/record/control.h"

#include <optional>

namespace quorvane {

/// What of a control can travel as a challenge.
namespace ControlChallengeSharing {

/// The control's preset when a friend's app would read it: the preset is written and read back by the strict
/// reading every receiver runs. None for a control whose values lie outside the contract (six breaths or more, for
/// instance), which would otherwise become a link that no one can open.
[[nodiscard]] std::optional<QuorvaneControlChallengePresetV1> shareablePreset(
    const Control &control, const Calendar &calendar);

} // namespace ControlChallengeSharing

} // namespace quorvane
