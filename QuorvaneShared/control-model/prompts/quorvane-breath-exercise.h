#pragma once

#include "foundation/json-forward.h"

namespace quorvane {

/// The timing of the guided breathing of the mindful-breath friction.
struct QuorvaneBreathExercise {
    static constexpr qint64 standardInhaleSeconds = 4;
    static constexpr qint64 standardHoldSeconds = 2;
    static constexpr qint64 standardExhaleSeconds = 5;

    qint64 breathCount = 1;
    qint64 inhaleSeconds = standardInhaleSeconds;
    qint64 holdSeconds = standardHoldSeconds;
    qint64 exhaleSeconds = standardExhaleSeconds;

    /// `breathCount` breaths of 4 seconds in, 2 held and 5 out: 11 seconds each.
    [[nodiscard]] static constexpr QuorvaneBreathExercise standard(qint64 breathCount)
    {
        return QuorvaneBreathExercise {.breathCount = breathCount};
    }

    /// Seconds the whole exercise lasts. Values read from outside may be anything, so the product saturates at the
    /// 64-bit limits instead of overflowing.
    [[nodiscard]] qint64 totalSeconds() const;

    friend bool operator==(const QuorvaneBreathExercise &, const QuorvaneBreathExercise &) = default;
};

/// All four keys are written; "holdSeconds" reads as 2 when it is missing, the others are required.
void to_json(Json &json, const QuorvaneBreathExercise &exercise);
void from_json(const Json &json, QuorvaneBreathExercise &exercise);

} // namespace quorvane
