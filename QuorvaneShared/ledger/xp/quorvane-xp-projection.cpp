/*
 * Converts a projection and its daily entries to and from JSON. `toJson` and `fromJson` do the
 * work for a projection and let the caller choose the date encoding, while the free functions call
 * them with the default one. Writer and reader must agree on both the keys and that encoding.
 */
#include "quorvane-xp-projection.h"

#include "foundation/json-coding.h"

namespace quorvane {

Json QuorvaneXPProjection::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "platform", platform);
    encode(json, "weekKey", weekKey);
    encode(json, "currentWeekXP", currentWeekXP);
    encode(json, "allTimeXP", allTimeXP);
    encodeOptional(json, "lastFinalizedDayKey", lastFinalizedDayKey);
    encode(json, "recentDailyXP", recentDailyXP);
    // The one member whose form depends on `coding`; the day and week keys are written as plain
    // strings.
    json["clientUpdatedAt"] = encodeDate(clientUpdatedAt, coding);
    return json;
}

QuorvaneXPProjection QuorvaneXPProjection::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return QuorvaneXPProjection {.platform = decode<QuorvanePlatform>(json, "platform"),
        .weekKey = decode<QString>(json, "weekKey"),
        .currentWeekXP = decode<std::int64_t>(json, "currentWeekXP"),
        .allTimeXP = decode<std::int64_t>(json, "allTimeXP"),
        .lastFinalizedDayKey = decodeOptional<QString>(json, "lastFinalizedDayKey"),
        .recentDailyXP = decode<QList<DailyXP>>(json, "recentDailyXP"),
        .clientUpdatedAt = decodeDate(json, "clientUpdatedAt", coding)};
}

void to_json(Json &json, const QuorvaneXPProjection::DailyXP &daily)
{
    json = Json::object();
    encode(json, "dayKey", daily.dayKey);
    encode(json, "xp", daily.xp);
}

void from_json(const Json &json, QuorvaneXPProjection::DailyXP &daily)
{
    requireObject(json);
    daily = QuorvaneXPProjection::DailyXP {
        .dayKey = decode<QString>(json, "dayKey"), .xp = decode<std::int64_t>(json, "xp")};
}

void to_json(Json &json, const QuorvaneXPProjection &projection)
{
    // Uses seconds since the reference date; a caller that needs another encoding must call
    // `toJson` directly.
    json = projection.toJson();
}

void from_json(const Json &json, QuorvaneXPProjection &projection)
{
    // The projection is decoded in full before the assignment, so an exception from `fromJson`
    // leaves the target unchanged.
    projection = QuorvaneXPProjection::fromJson(json);
}

} // namespace quorvane
