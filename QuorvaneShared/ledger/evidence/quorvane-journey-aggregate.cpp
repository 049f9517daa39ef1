/*
 * Writes the counts of one journey path to a JSON object and reads them back. The key names appear
 * once in each direction and have to stay the same in both, or written data no longer reads back.
 */
#include "quorvane-journey-aggregate.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneJourneyAggregate &aggregate)
{
    json = Json::object();
    encode(json, "path", aggregate.path);
    encode(json, "requestedCount", aggregate.requestedCount);
    encode(json, "requirementCompletedCount", aggregate.requirementCompletedCount);
    encode(json, "allowedSessionStartedCount", aggregate.allowedSessionStartedCount);
}

void from_json(const Json &json, QuorvaneJourneyAggregate &aggregate)
{
    requireObject(json);
    // The new value is complete before it is assigned, so an exception from a decode leaves the
    // aggregate as it was.
    aggregate = QuorvaneJourneyAggregate {.path = decode<QuorvaneJourneyPath>(json, "path"),
        .requestedCount = decode<std::int64_t>(json, "requestedCount"),
        .requirementCompletedCount = decode<std::int64_t>(json, "requirementCompletedCount"),
        .allowedSessionStartedCount = decode<std::int64_t>(json, "allowedSessionStartedCount")};
}

} // namespace quorvane
