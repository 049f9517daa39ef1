#pragma once

#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "control-model/record/control.h"

namespace quorvane {

/// The preset to share for a control: its sites as website targets, its end worked out where it was not stored,
/// and the method's default override settings where it has none.
[[nodiscard]] QuorvaneControlChallengePresetV1 challengePreset(const Control &control, const Calendar &calendar);

} // namespace quorvane
