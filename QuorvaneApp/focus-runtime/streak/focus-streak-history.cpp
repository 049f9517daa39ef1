/*
 * Reads and writes the streak history as one nested object holding records and tracking together,
 * and also accepts the older layout that kept the two under separate keys of the enclosing object.
 */
#include "focus-streak-history.h"

#include "foundation/json-coding.h"

namespace quorvane {

FocusStreakHistory FocusStreakHistory::empty()
{
    return FocusStreakHistory {.records = {}, .tracking = FocusStreakTracking::initial()};
}

FocusStreakHistory FocusStreakHistory::fromEnclosingObject(const Json &object)
{
    // When the nested object is present the older keys are not looked at, so leftovers from the
    // earlier layout cannot mix with it or cause an error.
    if (auto history = decodeOptional<FocusStreakHistory>(object, "streakHistory"))
        return std::move(*history);
    auto records = decodeOptional<QList<QuorvaneRuntimeDayRecord>>(object, "streakDayRecords");
    auto tracking = decodeOptional<FocusStreakTracking>(object, "streakTracking");
    return FocusStreakHistory {.records = records.value_or(QList<QuorvaneRuntimeDayRecord> {}),
        .tracking = tracking.value_or(FocusStreakTracking::legacy())};
}

void to_json(Json &json, const FocusStreakHistory &history)
{
    json = Json::object();
    encode(json, "records", history.records);
    encode(json, "tracking", history.tracking);
}

void from_json(const Json &json, FocusStreakHistory &history)
{
    requireObject(json);
    // Both parts are decoded before the assignment, so a missing or malformed one throws and
    // leaves `history` unchanged.
    history = FocusStreakHistory {.records = decode<QList<QuorvaneRuntimeDayRecord>>(json, "records"),
        .tracking = decode<FocusStreakTracking>(json, "tracking")};
}

} // namespace quorvane
