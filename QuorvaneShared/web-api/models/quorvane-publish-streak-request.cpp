/*
 * Maps the streak publication to and from its JSON object, key by key. Only `clientUpdatedAt`
 * depends on the date encoding, so writer and reader need the same one.
 */
#include "quorvane-publish-streak-request.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvanePublishStreakRequest &request, DateEncoding coding)
{
    json = Json::object();
    encode(json, "platform", request.platform);
    encode(json, "currentStreak", request.currentStreak);
    encode(json, "bestStreak", request.bestStreak);
    encode(json, "lastFinalizedDayKey", request.lastFinalizedDayKey);
    encode(json, "streakPhase", request.streakPhase);
    // The key differs from the field's name, and the reader below uses the same spelling; renaming
    // one without the other would break the round trip.
    encode(json, "activePactCount", request.activeControlCount);
    encode(json, "clientUpdatedAt", request.clientUpdatedAt, coding);
}

// Fields are assigned one by one, so a decode that throws leaves `request` partly overwritten.
void decodeJson(const Json &json, QuorvanePublishStreakRequest &request, DateEncoding coding)
{
    requireObject(json);
    request.platform = decode<QuorvaneAccountAPIPlatform>(json, "platform");
    request.currentStreak = decode<qint64>(json, "currentStreak");
    request.bestStreak = decode<qint64>(json, "bestStreak");
    request.lastFinalizedDayKey = decode<QString>(json, "lastFinalizedDayKey");
    request.streakPhase = decode<QuorvaneStreakPhase>(json, "streakPhase");
    request.activeControlCount = decode<qint64>(json, "activePactCount");
    request.clientUpdatedAt = decode<Date>(json, "clientUpdatedAt", coding);
}

} // namespace quorvane
