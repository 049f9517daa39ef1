/*
 * Converts one control's tally for one day to and from JSON and builds the text key it is matched
 * by. toJson and fromJson have to agree on key names and date coding, and the free to_json and
 * from_json hooks pass through them with the default coding.
 */
#include "quorvane-runtime-control-day-record.h"

#include "foundation/json-coding.h"

namespace quorvane {

// The ledger merge uses this as the record's key, so changing its form changes which records count
// as the same.
QString QuorvaneRuntimeControlDayRecord::id() const
{
    return uuidString(controlID) + u'-' + dayKey;
}

Json QuorvaneRuntimeControlDayRecord::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "pactID", controlID);
    encode(json, "dayKey", dayKey);
    encode(json, "grantedSessionMinutes", grantedSessionMinutes);
    encode(json, "overLimitUnlockCount", overLimitUnlockCount);
    encode(json, "randomFrictionAttemptCount", randomFrictionAttemptCount);
    // The date bypasses encode because its JSON form depends on `coding`; an absent date leaves
    // the key out.
    if (thresholdReachedAt)
        json["thresholdReachedAt"] = encodeDate(*thresholdReachedAt, coding);
    encodeOptional(json, "thresholdDayLimitMinutes", thresholdDayLimitMinutes);
    encodeOptional(json, "thresholdTargetScopeFingerprint", thresholdTargetScopeFingerprint);
    return json;
}

QuorvaneRuntimeControlDayRecord QuorvaneRuntimeControlDayRecord::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    // The friction count is written each time yet read as optional, so a record without it still
    // loads, as 0.
    return QuorvaneRuntimeControlDayRecord {.controlID = decode<QUuid>(json, "pactID"),
        .dayKey = decode<QString>(json, "dayKey"),
        .grantedSessionMinutes = decode<std::int64_t>(json, "grantedSessionMinutes"),
        .overLimitUnlockCount = decode<std::int64_t>(json, "overLimitUnlockCount"),
        .randomFrictionAttemptCount = decodeOptional<std::int64_t>(json, "randomFrictionAttemptCount").value_or(0),
        .thresholdReachedAt = decodeOptionalDate(json, "thresholdReachedAt", coding),
        .thresholdDayLimitMinutes = decodeOptional<std::int64_t>(json, "thresholdDayLimitMinutes"),
        .thresholdTargetScopeFingerprint = decodeOptional<QString>(json, "thresholdTargetScopeFingerprint")};
}

void to_json(Json &json, const QuorvaneRuntimeControlDayRecord &record)
{
    json = record.toJson();
}

void from_json(const Json &json, QuorvaneRuntimeControlDayRecord &record)
{
    record = QuorvaneRuntimeControlDayRecord::fromJson(json);
}

} // namespace quorvane
