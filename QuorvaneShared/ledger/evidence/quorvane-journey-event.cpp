/*
 * Maps a journey event to and from a JSON object under matching keys, with the date's form chosen
 * by the caller.
 */
#include "quorvane-journey-event.h"

#include "foundation/json-coding.h"

namespace quorvane {

Json QuorvaneJourneyEvent::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "id", id);
    encode(json, "journeyID", journeyID);
    encode(json, "controlID", controlID);
    encode(json, "path", path);
    encode(json, "stage", stage);
    // The date has its own helper because its form depends on `coding`; reading must pass the same
    // value to get the same moment back.
    json["occurredAt"] = encodeDate(occurredAt, coding);
    return json;
}

QuorvaneJourneyEvent QuorvaneJourneyEvent::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return QuorvaneJourneyEvent {.id = decode<QUuid>(json, "id"),
        .journeyID = decode<QUuid>(json, "journeyID"),
        .controlID = decode<QUuid>(json, "controlID"),
        .path = decode<QuorvaneJourneyPath>(json, "path"),
        .stage = decode<QuorvaneJourneyStage>(json, "stage"),
        .occurredAt = decodeDate(json, "occurredAt", coding)};
}

void to_json(Json &json, const QuorvaneJourneyEvent &event)
{
    // This conversion has no parameter for a coding, so the default `SecondsSinceReference`
    // applies here and in from_json.
    json = event.toJson();
}

void from_json(const Json &json, QuorvaneJourneyEvent &event)
{
    event = QuorvaneJourneyEvent::fromJson(json);
}

} // namespace quorvane
