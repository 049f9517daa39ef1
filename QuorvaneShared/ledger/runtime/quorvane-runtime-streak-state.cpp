/*
 * Provides the shared empty streak state and converts a state to and from a JSON object, with the
 * two counters required and the day keys optional.
 */
#include "quorvane-runtime-streak-state.h"

#include "foundation/json-coding.h"

namespace quorvane {

const QuorvaneRuntimeStreakState &QuorvaneRuntimeStreakState::empty()
{
    // Built once on first use from the member defaults; callers share this one constant object by
    // reference.
    static const QuorvaneRuntimeStreakState state;
    return state;
}

void to_json(Json &json, const QuorvaneRuntimeStreakState &state)
{
    json = Json::object();
    encode(json, "currentStreak", state.currentStreak);
    encode(json, "bestStreak", state.bestStreak);
    encodeOptional(json, "lastFinalizedDayKey", state.lastFinalizedDayKey);
    encodeOptional(json, "outstandingGraceMissDayKey", state.outstandingGraceMissDayKey);
    encodeOptional(json, "lastResetDayKey", state.lastResetDayKey);
}

void from_json(const Json &json, QuorvaneRuntimeStreakState &state)
{
    requireObject(json);
    // The new state is built whole before the assignment, so an exception from a decode leaves
    // `state` as it was.
    state = QuorvaneRuntimeStreakState {.currentStreak = decode<std::int64_t>(json, "currentStreak"),
        .bestStreak = decode<std::int64_t>(json, "bestStreak"),
        .lastFinalizedDayKey = decodeOptional<QString>(json, "lastFinalizedDayKey"),
        .outstandingGraceMissDayKey = decodeOptional<QString>(json, "outstandingGraceMissDayKey"),
        .lastResetDayKey = decodeOptional<QString>(json, "lastResetDayKey")};
}

} // namespace quorvane
