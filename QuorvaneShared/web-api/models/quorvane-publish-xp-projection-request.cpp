/*
 * Encodes and decodes the XP publication and chooses the platform it is published under. The list
 * of days relies on the to_json/from_json pair for a single day, which needs no date encoding
 * because a day is a text key and a number. `fromProjection` calls `apiPlatform` while it fills a
 * request.
 */
#include "quorvane-publish-xp-projection-request.h"

namespace quorvane {

QuorvaneAccountAPIPlatform QuorvanePublishXPProjectionRequest::apiPlatform(QuorvanePlatform platform)
{
    switch (platform) {
    case QuorvanePlatform::Ios:
        return QuorvaneAccountAPIPlatform::Mobile;
    case QuorvanePlatform::Macos:
        return QuorvaneAccountAPIPlatform::Desktop;
    }
    // Reached only by a value outside the two cases, such as a cast integer; it falls back to the
    // same platform as the field's default.
    return QuorvaneAccountAPIPlatform::Desktop;
}

void to_json(Json &json, const QuorvanePublishXPProjectionRequest::DailyXP &day)
{
    json = Json::object();
    encode(json, "dayKey", day.dayKey);
    encode(json, "xp", day.xp);
}

void from_json(const Json &json, QuorvanePublishXPProjectionRequest::DailyXP &day)
{
    requireObject(json);
    day.dayKey = decode<QString>(json, "dayKey");
    day.xp = decode<qint64>(json, "xp");
}

void encodeJson(Json &json, const QuorvanePublishXPProjectionRequest &request, DateEncoding coding)
{
    json = Json::object();
    encode(json, "platform", request.platform);
    encode(json, "currentWeekKey", request.currentWeekKey);
    encode(json, "currentWeekXP", request.currentWeekXP);
    encode(json, "allTimeXP", request.allTimeXP);
    // The one member written even when absent: the body always carries the key, null for no finalized day.
    json["lastFinalizedDayKey"] = request.lastFinalizedDayKey ? Json(*request.lastFinalizedDayKey) : Json(nullptr);
    // Nothing sorts here: the days are handed over in the order the list has.
    encode(json, "recentDailyXP", request.recentDailyXP);
    encode(json, "clientUpdatedAt", request.clientUpdatedAt, coding);
}

void decodeJson(const Json &json, QuorvanePublishXPProjectionRequest &request, DateEncoding coding)
{
    requireObject(json);
    request.platform = decode<QuorvaneAccountAPIPlatform>(json, "platform");
    request.currentWeekKey = decode<QString>(json, "currentWeekKey");
    request.currentWeekXP = decode<qint64>(json, "currentWeekXP");
    request.allTimeXP = decode<qint64>(json, "allTimeXP");
    // The optional form is needed because the encoder writes null here when no day is finalized.
    request.lastFinalizedDayKey = decodeOptional<QString>(json, "lastFinalizedDayKey");
    request.recentDailyXP = decode<QList<QuorvanePublishXPProjectionRequest::DailyXP>>(json, "recentDailyXP");
    request.clientUpdatedAt = decode<Date>(json, "clientUpdatedAt", coding);
}

} // namespace quorvane
