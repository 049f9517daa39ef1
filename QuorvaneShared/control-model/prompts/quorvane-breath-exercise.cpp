/*
 * Works out how long a guided breathing exercise lasts and converts its timing to and from JSON.
 * Decoding puts no range on the four numbers, so the total is computed in a wider type and
 * clamped.
 */
#include "quorvane-breath-exercise.h"

#include "foundation/json-coding.h"

#include <algorithm>
#include <limits>

namespace quorvane {

qint64 QuorvaneBreathExercise::totalSeconds() const
{
    // Three 64-bit terms and their product with a fourth stay well inside 128 bits.
    const __int128 perBreath = static_cast<__int128>(inhaleSeconds) + holdSeconds + exhaleSeconds;
    const __int128 total = perBreath * breathCount;
    // The clamp must come before the cast, which would otherwise keep only the low 64 bits. Three
    // standard breaths give 3 * (4 + 2 + 5) = 33.
    return static_cast<qint64>(
        std::clamp<__int128>(total, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

void to_json(Json &json, const QuorvaneBreathExercise &exercise)
{
    json = Json::object();
    encode(json, "breathCount", exercise.breathCount);
    encode(json, "inhaleSeconds", exercise.inhaleSeconds);
    encode(json, "holdSeconds", exercise.holdSeconds);
    encode(json, "exhaleSeconds", exercise.exhaleSeconds);
}

void from_json(const Json &json, QuorvaneBreathExercise &exercise)
{
    requireObject(json);
    // The new value is built completely before it is assigned, so a required key that fails to
    // decode by throwing leaves `exercise` as it was.
    exercise = QuorvaneBreathExercise {.breathCount = decode<qint64>(json, "breathCount"),
        .inhaleSeconds = decode<qint64>(json, "inhaleSeconds"),
        .holdSeconds
        = decodeOptional<qint64>(json, "holdSeconds").value_or(QuorvaneBreathExercise::standardHoldSeconds),
        .exhaleSeconds = decode<qint64>(json, "exhaleSeconds")};
}

} // namespace quorvane
