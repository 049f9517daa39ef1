#pragma once

#include "quorvane-allowed-session-evidence.h"
#include "quorvane-back-to-back-evidence.h"

namespace quorvane {

class QuorvaneBackToBackCalculator final {
public:
    QuorvaneBackToBackCalculator() = delete;

    /// Pairs each control's sessions in start order. A transition qualifies when the next session starts before one
    /// more full length of the previous session has passed after its scheduled end (an early stop does not shorten
    /// it). Throws `QuorvaneDailyScoreCalculationError` (invalid negative count) when any duration is not positive.
    [[nodiscard]] static QuorvaneBackToBackEvidence evidence(const QList<QuorvaneAllowedSessionEvidence> &records);
};

} // namespace quorvane
