/*
 * Builds the two starting values of the streak tracking, which differ only in version, and
 * converts the tracking to and from one JSON object.
 */
#include "focus-streak-tracking.h"

#include "foundation/json-coding.h"

namespace quorvane {

FocusStreakTracking FocusStreakTracking::initial()
{
    return FocusStreakTracking {.version = 1, .baseline = QuorvaneRuntimeStreakState::empty()};
}

FocusStreakTracking FocusStreakTracking::legacy()
{
    return FocusStreakTracking {.version = 0, .baseline = QuorvaneRuntimeStreakState::empty()};
}

void to_json(Json &json, const FocusStreakTracking &tracking)
{
    json = Json::object();
    encode(json, "version", tracking.version);
    encode(json, "baseline", tracking.baseline);
}

void from_json(const Json &json, FocusStreakTracking &tracking)
{
    requireObject(json);
    // Both members are decoded before the assignment, so a decode that throws leaves `tracking`
    // unchanged.
    tracking = FocusStreakTracking {
        .version = decode<qint64>(json, "version"), .baseline = decode<QuorvaneRuntimeStreakState>(json, "baseline")};
}

} // namespace quorvane
