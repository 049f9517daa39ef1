/*
 * Converts a day's streak tally to and from JSON; the two functions mirror each other key for key,
 * so a key changed in one must change in the other.
 */
#include "quorvane-runtime-day-record.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneRuntimeDayRecord &record)
{
    json = Json::object();
    encode(json, "dayKey", record.dayKey);
    encode(json, "grantedSessionMinutes", record.grantedSessionMinutes);
    encode(json, "overLimitUnlockCount", record.overLimitUnlockCount);
    encodeOptional(json, "missedReason", record.missedReason);
    encodeOptional(json, "neutralReason", record.neutralReason);
}

void from_json(const Json &json, QuorvaneRuntimeDayRecord &record)
{
    requireObject(json);
    // The whole record is replaced, so a reason absent from the JSON ends up unset rather than
    // keeping its earlier value.
    record = QuorvaneRuntimeDayRecord {.dayKey = decode<QString>(json, "dayKey"),
        .grantedSessionMinutes = decode<std::int64_t>(json, "grantedSessionMinutes"),
        .overLimitUnlockCount = decode<std::int64_t>(json, "overLimitUnlockCount"),
        .missedReason = decodeOptional<QuorvaneRuntimeDayMissReason>(json, "missedReason"),
        .neutralReason = decodeOptional<QuorvaneRuntimeDayNeutralReason>(json, "neutralReason")};
}

} // namespace quorvane
