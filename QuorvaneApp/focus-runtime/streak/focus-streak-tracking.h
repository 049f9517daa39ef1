#pragma once

#include "ledger/runtime/quorvane-runtime-streak-state.h"

namespace quorvane {

/// The streak as it stood before the first day of a streak history. A version below 1 marks data of the earlier
/// format whose baseline has not been worked out yet.
struct FocusStreakTracking {
    qint64 version = 1;
    QuorvaneRuntimeStreakState baseline {};

    /// Version 1 with the empty baseline: the tracking of a new runtime.
    [[nodiscard]] static FocusStreakTracking initial();
    /// Version 0 with the empty baseline: data written before the tracking existed.
    [[nodiscard]] static FocusStreakTracking legacy();

    friend bool operator==(const FocusStreakTracking &, const FocusStreakTracking &) = default;
};

/// {"version", "baseline"}, both written always and required when reading.
void to_json(Json &json, const FocusStreakTracking &tracking);
void from_json(const Json &json, FocusStreakTracking &tracking);

} // namespace quorvane
